#pragma once
// A cooker's output tray. Its drop area's cooking line turns each box into one product that
// slides from point B to point C and flies onto the tray's next free slot; carriers take the
// products from there.
#include "game/production/ProductionArea_Base.h"

class DropArea_Boxes;

class ProductionArea_Bricks : public ProductionArea_Base {
    BH_COMPONENT(ProductionArea_Bricks)
  public:
    bh::Ref<bh::Object> Point_C;             ///< where finished products enter the tray
    bh::Ref<DropArea_Boxes> dropArea_Boxes;  ///< the drop area that feeds this tray
    int reqQuanity = 0;

    using ProductionArea_Base::Activate_Prod_In_Production_Area;
    /// The tray flight from point C; the feeding line frees up when the product has landed.
    void Activate_Prod_In_Production_Area(bh::Object& point_C) override;
    /// Leg 3 of the cooking line: the box at B becomes a product that slides to C.
    void MoveBurgerFrom_B_to_C(bh::Object& obj, bh::Object& point_B);
    /// Leg 4: the product at C starts its flight onto the tray.
    void DesetoryBurder(bh::Object& objBurger);
    bool IsProductionCapacityAtMax() const { return IsActiveProductsAtMax(); }
};
