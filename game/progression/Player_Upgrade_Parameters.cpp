/*
 * Supplies the player's part of the shared upgrade ladder: which pad belongs to it, how progress
 * is saved and what follows a step. The base class decides when these hooks run. After a step,
 * control goes to the pad, which sets the new carrying capacity. Saving and the capacity update
 * are skipped when the holder or the pad is missing.
 */
#include "game/progression/Player_Upgrade_Parameters.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/progression/Player_Upgrade_System.h"

Upgrade_System_Base* Player_Upgrade_Parameters::pad() const {
    return player_upgrade_System.get();
}

void Player_Upgrade_Parameters::save() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Player_UgradePrems();
}

void Player_Upgrade_Parameters::afterStep() {
    // A completed upgrade raises the stack's capacity at once, the last one too.
    if (Player_Upgrade_System* p = player_upgrade_System.get()) p->SetPlayerRecevingCapacity();
}

// The quoted names are keys apart from the C++ members, so renaming a member leaves its key as it
// was.
BH_REGISTER_RECORD(Player_Upgrade_Order) {
    type.field("UpgradationCost", &Player_Upgrade_Order::UpgradationCost);
    type.field("Max_Capacity_of_Products", &Player_Upgrade_Order::Max_Capacity_of_Products);
    type.field("Current_Capacity_of_Products", &Player_Upgrade_Order::Current_Capacity_of_Products);
    type.field("CurrentActive_Products", &Player_Upgrade_Order::CurrentActive_Products);
    type.field("Curr_UpgradationCost", &Player_Upgrade_Order::Curr_UpgradationCost);
}

BH_REGISTER_COMPONENT_BASE(Player_Upgrade_Parameters, UpgradeLadder_Base) {
    type.field("player_upgrade_Orders", &Player_Upgrade_Parameters::player_upgrade_Orders);
    type.field("current_player_upgrade_Orders",
               &Player_Upgrade_Parameters::current_player_upgrade_Orders);
    type.field("player_upgrade_System", &Player_Upgrade_Parameters::player_upgrade_System);
}
