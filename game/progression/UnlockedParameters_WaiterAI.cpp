/*
 * Connects a waiter's upgrade pad, ladder and carried stack to the shared helper routines of the
 * base class. Initialize restores the state at start, UnlockAreas performs the unlock, and both
 * pass the same three objects.
 */
#include "game/progression/UnlockedParameters_WaiterAI.h"

#include "engine/data/Register.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/WaiterAI_Upgrade_Parameters.h"
#include "game/progression/WaiterAI_Upgrade_System.h"

void UnlockedParameters_WaiterAI::Initialize() {
    initializeHelper(waiterAI_Upgrade_System.get(), waiterAI_Upgrade_Parameters.get(),
                     itemReciver_Waiter_AI.get());
}

// Unlike Initialize, this passes a name of its own, which tells a waiter's unlock from a box
// worker's.
void UnlockedParameters_WaiterAI::UnlockAreas() {
    unlockHelper(waiterAI_Upgrade_System.get(), waiterAI_Upgrade_Parameters.get(),
                 itemReciver_Waiter_AI.get(), "Waiter_Unlocked_in_Level_");
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_WaiterAI, UnlockedParameters_Base) {
    type.field("waiterAI_Upgrade_System", &UnlockedParameters_WaiterAI::waiterAI_Upgrade_System);
    type.field("waiterAI_Upgrade_Parameters",
               &UnlockedParameters_WaiterAI::waiterAI_Upgrade_Parameters);
    type.field("itemReciver_Waiter_AI", &UnlockedParameters_WaiterAI::itemReciver_Waiter_AI);
}
