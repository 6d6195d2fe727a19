#pragma once
// A cooker's box drop area and cooking line. Carriers unload boxes one per flight into the
// waiting row; the line takes one box at a time from the top of the row: it jumps to point A,
// slides to point B, turns into one product there, and the product slides to point C and flies
// onto the cooker's tray. The line holds at most one box and waits while the tray is full or its
// last product is still landing.
#include "game/production/ProductionArea_Base.h"

class ProductionArea_Bricks;

class DropArea_Boxes : public ProductionArea_Base {
    BH_COMPONENT(DropArea_Boxes)
  public:
    bh::Ref<ProductionArea_Bricks> productionArea_Bricks;  ///< the tray this area feeds
    bh::Ref<bh::Object> Point_A;  ///< where a box lands when it leaves the row
    bh::Ref<bh::Object> Point_B;  ///< where the box turns into a product
    bool SendNext = true;         ///< unloading gate: false while a carried box is in flight
    bool isprocessing = false;    ///< a box is in the line, until its product lands on the tray

    void Update() override;
    void TriggerStayStep(bh::Collider& other) override;

    void Player_Interaction(bh::Collider& other);
    /// Called every frame by a box worker standing at the area.
    void Worker_Interaction(bh::Collider& other);
    using ProductionArea_Base::Activate_Prod_In_Production_Area;
    void Activate_Prod_In_Production_Area(bh::Object& PickLocation,
                                          CarryCallback onFilled) override;
    void Active() override;
    void InstantiateBoxAndMove_ItsPos_to_A();
    void Move_A_to_B(bh::Object& obj);

    /// Boxes in the cooking line (0 or 1).
    int boxesInLine() const { return isprocessing ? 1 : 0; }

  private:
    /// Moves one box from `carrier` into the row; false when nothing can move.
    bool unloadFrom(ProductReciever_Base& carrier);
};
