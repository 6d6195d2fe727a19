#include "game/progression/UnlockedParameters_WaiterAI.h"

#include <string>

#include "engine/data/Register.h"
#include "game/level/LevelManager.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/WaiterAI_Upgrade_Parameters.h"
#include "game/progression/WaiterAI_Upgrade_System.h"
#include "publisher/analytics/GA_Events_Tarn.h"

void UnlockedParameters_WaiterAI::Initialize() {
    if (AreaStatus == Status::Unlocked) {
        if (WaiterAI_Upgrade_System* pad = waiterAI_Upgrade_System.get()) pad->Initialize();
        if (WaiterAI_Upgrade_Parameters* ladder = waiterAI_Upgrade_Parameters.get())
            ladder->Initialize_FromServer();
        hidePad();
        if (WaiterAI_Upgrade_System* pad = waiterAI_Upgrade_System.get())
            pad->object().setActive(true);
        if (ProductReciever_Base* stack = itemReciver_Waiter_AI.get())
            stack->object().setActive(true);
        return;
    }
    UpdateCash(0);
    if (NewUnlockSystem* pad = newUnlockSystem.get()) pad->Initilize();
}

void UnlockedParameters_WaiterAI::UnlockAreas() {
    AreaStatus = Status::Unlocked;
    hidePad();
    if (ProductReciever_Base* stack = itemReciver_Waiter_AI.get()) stack->object().setActive(true);
    if (WaiterAI_Upgrade_System* pad = waiterAI_Upgrade_System.get()) pad->object().setActive(true);
    if (WaiterAI_Upgrade_Parameters* ladder = waiterAI_Upgrade_Parameters.get())
        ladder->Initialize_After();
    confetti(object());
    TarnGA::GA_Events_Tarn::Send_Helper_Unlock_OR_Upgrade_Event(
        "Waiter_Unlocked_in_Level_" + std::to_string(ostra::LevelManager::currentlevel_ID), 1);
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_WaiterAI, UnlockedParameters_Base) {
    type.field("waiterAI_Upgrade_System", &UnlockedParameters_WaiterAI::waiterAI_Upgrade_System);
    type.field("waiterAI_Upgrade_Parameters",
               &UnlockedParameters_WaiterAI::waiterAI_Upgrade_Parameters);
    type.field("itemReciver_Waiter_AI", &UnlockedParameters_WaiterAI::itemReciver_Waiter_AI);
}
