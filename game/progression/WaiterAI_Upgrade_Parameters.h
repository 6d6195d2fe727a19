#pragma once
// A waiter's carrying-capacity ladder, brought up when the waiter is hired and at every level start
// after.
#include <vector>

#include "engine/core/Handle.h"
#include "game/progression/UpgradeLadder_Base.h"

class WaiterAI_Upgrade_System;

class WaiterAI_Upgrade_Parameters : public UpgradeLadder_Base {
    BH_COMPONENT(WaiterAI_Upgrade_Parameters)
  public:
    std::vector<WaiterAI_Upgrade_Order> waiterAI_Upgrade_Order;
    /// The current step. Until the ladder is brought up it is the step the level data gives.
    WaiterAI_Upgrade_Order current_waiterAI_Upgrade_Order;
    bh::Ref<WaiterAI_Upgrade_System> waiterAI_upgrade_System;

    void SetWaiterParameters() { SetParameters(); }

    int stepCount() const override { return static_cast<int>(waiterAI_Upgrade_Order.size()); }
    const Upgrade_Order* stepAt(int level) const override {
        if (level < 0 || level >= stepCount()) return nullptr;
        return &waiterAI_Upgrade_Order[static_cast<size_t>(level)];
    }
    Upgrade_Order& currentStep() override { return current_waiterAI_Upgrade_Order; }
    Upgrade_System_Base* pad() const override;

  protected:
    void save() override;
    std::string upgradeEvent() const override { return "Waiter_Upgraded_in_Level_"; }
    void afterStep() override;
};
