#pragma once
// A material zone that takes boxes from the box truck and hands them to a production area (the
// site's brick cooker). It takes each box it hands, hands none while the area is full, and sends
// an empty truck back to reload once.
#include "engine/core/Handle.h"
#include "game/construction/Construction_RequiredMaterial.h"

class ProductionArea_Base;

class Construction_RefillBoxInventory : public Construction_RequiredMaterial {
    BH_COMPONENT(Construction_RefillBoxInventory)
  public:
    bh::Ref<ProductionArea_Base> productionArea_Base;

    void OnTriggerStay(bh::Collider& other) override;

    int handedCount() const { return handed_; }
    int reloadsAsked() const { return reloads_; }

  private:
    int handed_ = 0;
    int reloads_ = 0;
    bool reloadAsked_ = false;
};
