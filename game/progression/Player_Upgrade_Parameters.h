#pragma once
// The player's carrying-capacity ladder, brought up at every level start.
#include <vector>

#include "engine/core/Handle.h"
#include "game/progression/UpgradeLadder_Base.h"

class Player_Upgrade_System;

class Player_Upgrade_Parameters : public UpgradeLadder_Base {
    BH_COMPONENT(Player_Upgrade_Parameters)
  public:
    std::vector<Player_Upgrade_Order> player_upgrade_Orders;
    /// The current step. Until the ladder is brought up it is the step the level data gives.
    Player_Upgrade_Order current_player_upgrade_Orders;
    bh::Ref<Player_Upgrade_System> player_upgrade_System;

    int stepCount() const override { return static_cast<int>(player_upgrade_Orders.size()); }
    const Upgrade_Order* stepAt(int level) const override {
        if (level < 0 || level >= stepCount()) return nullptr;
        return &player_upgrade_Orders[static_cast<size_t>(level)];
    }
    Upgrade_Order& currentStep() override { return current_player_upgrade_Orders; }
    Upgrade_System_Base* pad() const override;

  protected:
    void save() override;
    std::string upgradeEvent() const override { return "Player_Upgraded_in_Level_"; }
    void afterStep() override;
};
