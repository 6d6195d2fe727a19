#pragma once
// The box pile by the box truck: the truck flies its boxes onto the pile's slots, the player and
// the box workers take them. Its upgrade step's free and filled counts follow every change.
#include "game/production/ProductionArea_Base.h"

class ProductionArea_Boxes : public ProductionArea_Base {
    BH_COMPONENT(ProductionArea_Boxes)
  public:
    bh::Ref<bh::Object> WaiterPickUp_Position;  ///< where box workers stand to load boxes

    using ProductionArea_Base::Activate_Prod_In_Production_Area;
    void ActivateProducts_FetchedByDatabase() override;
    void Activate_Prod_In_Production_Area(bh::Object& PickLocation,
                                          CarryCallback CompleteAction) override;
    void Active() override;
};
