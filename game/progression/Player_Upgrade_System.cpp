/*
 * Connects the player's upgrade pad to its ladder and to the stack the player carries. prepare
 * finds that stack and gives it the current step's capacity; completed gives it the new step's
 * capacity and then has the level's progress holder save. saveRemaining makes the same save
 * without touching the stack.
 */
#include "game/progression/Player_Upgrade_System.h"

#include "engine/data/Register.h"
#include "game/core/ReferenceManager.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/player/ItemReciver_InPlayer.h"
#include "game/progression/Player_Upgrade_Parameters.h"

UpgradeLadder_Base* Player_Upgrade_System::ladder() const {
    return player_Upgrade_Parameters.get();
}

void Player_Upgrade_System::SetPlayerRecevingCapacity() {
    if (Player_Upgrade_Parameters* l = player_Upgrade_Parameters.get())
        if (ItemReciver_InPlayer* stack = item_receiver_in_Player.get())
            stack->CurrentRecievingCapacity = l->currentStep().Max_Capacity_of_Products;
}

void Player_Upgrade_System::prepare() {
    // The scene's receiver replaces the one already referenced only when the cast succeeds;
    // otherwise the existing reference stays in use for the capacity set below.
    if (ReferenceManager* refs = ReferenceManager::Instance())
        if (auto* player = dynamic_cast<ItemReciver_InPlayer*>(refs->item_Reciever.get()))
            item_receiver_in_Player = player;
    SetPlayerRecevingCapacity();
}

void Player_Upgrade_System::completed() {
    SetPlayerRecevingCapacity();
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Player_UgradePrems();
}

void Player_Upgrade_System::saveRemaining() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Player_UgradePrems();
}

BH_REGISTER_COMPONENT_BASE(Player_Upgrade_System, Upgrade_System_Base) {
    type.field("player_Upgrade_Parameters", &Player_Upgrade_System::player_Upgrade_Parameters);
    type.field("item_receiver_in_Player", &Player_Upgrade_System::item_receiver_in_Player);
}
