#pragma once
// A production area's upgrade ladder: how many products its shelf holds at each level (also the
// truck's box pile). The machine keeps the current step's filled and free counts.
#include <vector>

#include "engine/core/Handle.h"
#include "game/progression/UpgradeLadder_Base.h"

class ProductionArea_Base;
class Area_Upgrade_System;

class ProductionArea_Upgrade_Parameters : public UpgradeLadder_Base {
    BH_COMPONENT(ProductionArea_Upgrade_Parameters)
  public:
    std::vector<Upgrade_Order> upgrade_Orders;
    /// The current step. Until the ladder is brought up it is the step the level data gives.
    Upgrade_Order current_upgrade_Orders;
    bh::Ref<ProductionArea_Base> productionArea;
    bh::Ref<ProductionArea_Base> productionArea_BurgerSide;  ///< level data; not read
    bh::Ref<Area_Upgrade_System> area_Upgrade_System;

    /// Level 0 unless a progress file has restored one.
    void Start() override;
    void setMaxUpgradeLevel() { UpgradeLadder_Base::setMaxUpgradeLevel(); }
    void Initialize_FromServer() override;
    /// Refreshes the pad's shelf-count text.
    void SetPoductionCapacity();

    int stepCount() const override { return static_cast<int>(upgrade_Orders.size()); }
    const Upgrade_Order* stepAt(int level) const override;
    Upgrade_Order& currentStep() override { return current_upgrade_Orders; }
    Upgrade_System_Base* pad() const override;

  protected:
    void save() override;
    std::string upgradeEvent() const override;
    bool closeShowsLevel() const override { return false; }
    void afterStep() override { SetPoductionCapacity(); }
};
