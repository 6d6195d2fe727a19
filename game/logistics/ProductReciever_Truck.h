#pragma once
// The box truck's load: the box objects placed in its load space (bottom first), shown while
// carried. At the unload point it flies one box at a time onto the box pile.
#include "game/player/ProductReciever_Base.h"

class TruckMovement;
class ProductionArea_Boxes;

class ProductReciever_Truck : public ProductReciever_Base {
    BH_COMPONENT(ProductReciever_Truck)
  public:
    bh::Ref<TruckMovement> truckMovement;
    float t_For_Prod_in_Player = 5;
    float t_For_Prod_in_Player_Adjustment_Val = 0.15f;
    bh::Ref<ProductionArea_Boxes> productionArea_Boxes;  ///< the pile it unloads into
    bool SendNext = true;  ///< false while a box is in flight to the pile

    void Start() override;
    void StackUpdate() override {}

    /// The top shown box, whatever the kind; null when the truck is empty.
    bh::Object* getAppListItem(RawMaterial rawMaterial) override;
    /// Hides the top box.
    void decreaseCounter() override;
    void ActivateBoxesAgainInTruck();
    void destroyObj(bh::Object& obj) { obj.setActive(false); }
    /// One unloading step at the unload point: a box to the pile, or away to reload.
    void unloadStep();

    /// Boxes flown onto the pile since the level started.
    int boxesDelivered() const { return delivered_; }

  private:
    int delivered_ = 0;
};
