/*
 * Does for a box worker what the waiter's unlock parameters do for a waiter: both entry points
 * pass the pad, ladder and carried stack to shared base class helpers.
 */
#include "game/progression/UnlockedParameters_WorkerAI.h"

#include "engine/data/Register.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/WorkerAI_Upgrade_Parameters.h"
#include "game/progression/WorkerAI_Upgrade_System.h"

void UnlockedParameters_WorkerAI::Initialize() {
    initializeHelper(workerAI_Upgrade_System.get(), workerAI_Upgrade_Parameters.get(),
                     itemReciver_Waiter_AI.get());
}

void UnlockedParameters_WorkerAI::UnlockAreas() {
    unlockHelper(workerAI_Upgrade_System.get(), workerAI_Upgrade_Parameters.get(),
                 itemReciver_Waiter_AI.get(), "Unloader_Unlocked_in_Level_");
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_WorkerAI, UnlockedParameters_Base) {
    type.field("workerAI_Upgrade_System", &UnlockedParameters_WorkerAI::workerAI_Upgrade_System);
    type.field("workerAI_Upgrade_Parameters",
               &UnlockedParameters_WorkerAI::workerAI_Upgrade_Parameters);
    // Despite its name this is the worker's own stack; the string is the field's registered name,
    // so level data has to use the same spelling.
    type.field("itemReciver_Waiter_AI", &UnlockedParameters_WorkerAI::itemReciver_Waiter_AI);
}
