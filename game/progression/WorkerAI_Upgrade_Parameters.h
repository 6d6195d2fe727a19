#pragma once
// A box worker's carrying-capacity ladder, brought up when the worker is hired and at every level
// start after.
#include <vector>

#include "engine/core/Handle.h"
#include "game/progression/UpgradeLadder_Base.h"

class WorkerAI_Upgrade_System;

class WorkerAI_Upgrade_Parameters : public UpgradeLadder_Base {
    BH_COMPONENT(WorkerAI_Upgrade_Parameters)
  public:
    std::vector<WorkerAI_Upgrade_Order> workerAI_Upgrade_Order;
    /// The current step. Until the ladder is brought up it is the step the level data gives.
    WorkerAI_Upgrade_Order current_workerAI_Upgrade_Order;
    bh::Ref<WorkerAI_Upgrade_System> workerAI_upgrade_System;

    void SetWorkerParameters() { SetParameters(); }

    int stepCount() const override { return static_cast<int>(workerAI_Upgrade_Order.size()); }
    const Upgrade_Order* stepAt(int level) const override {
        if (level < 0 || level >= stepCount()) return nullptr;
        return &workerAI_Upgrade_Order[static_cast<size_t>(level)];
    }
    Upgrade_Order& currentStep() override { return current_workerAI_Upgrade_Order; }
    Upgrade_System_Base* pad() const override;

  protected:
    void save() override;
    std::string upgradeEvent() const override { return "Unloader_Upgraded_in_Level_"; }
    void afterStep() override;
};
