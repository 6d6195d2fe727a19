#pragma once
// A production area's upgrade ladder: the steps authored in the level data and the current one.
// The machine reads the current step's capacity and keeps its free and filled counts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/progression/Upgrade_Order.h"

class ProductionArea_Base;
class Area_Upgrade_System;

class ProductionArea_Upgrade_Parameters : public bh::Component {
    BH_COMPONENT(ProductionArea_Upgrade_Parameters)
  public:
    int MaxUpgradeLevel = 5;  ///< index of the last step
    int Current_UpgradeLevel = 0;
    std::vector<Upgrade_Order> upgrade_Orders;
    /// The current step. Until the ladder is brought up it is the step the level data gives.
    Upgrade_Order current_upgrade_Orders;
    bh::Ref<ProductionArea_Base> productionArea;
    bh::Ref<ProductionArea_Base> productionArea_BurgerSide;
    float Production_Speed = 0;
    bh::Ref<Area_Upgrade_System> area_Upgrade_System;

    void Start() override;
    void setMaxUpgradeLevel();
    /// Makes the step of the current level current, with all its places free and its full price.
    void SetParameters();
};
