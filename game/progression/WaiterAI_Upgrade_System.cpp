/*
 * Links a waiter's upgrade pad to its ladder and to the stack the waiter carries. The shared pad
 * logic calls these hooks at bring-up, after an upgrade and when the remaining price changes.
 */
#include "game/progression/WaiterAI_Upgrade_System.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/WaiterAI_Upgrade_Parameters.h"

UpgradeLadder_Base* WaiterAI_Upgrade_System::ladder() const {
    return waiterAI_Upgrade_Parameters.get();
}

// Assigns the step's capacity and does not add to it, so the repeated calls from pad and ladder
// give the same result. If either reference is empty the stack keeps its capacity.
void WaiterAI_Upgrade_System::SetPlayerRecevingCapacity() {
    if (WaiterAI_Upgrade_Parameters* l = waiterAI_Upgrade_Parameters.get())
        if (ProductReciever_Base* stack = item_receiver_in_WaiterAI.get())
            stack->CurrentRecievingCapacity = l->currentStep().Max_Capacity_of_Products;
}

void WaiterAI_Upgrade_System::prepare() {
    SetPlayerRecevingCapacity();
}

// Runs once the ladder stands on its new step.
void WaiterAI_Upgrade_System::completed() {
    SetPlayerRecevingCapacity();
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Waiter_UgradePrems();
}

void WaiterAI_Upgrade_System::saveRemaining() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Waiter_UgradePrems();
}

BH_REGISTER_COMPONENT_BASE(WaiterAI_Upgrade_System, Upgrade_System_Base) {
    type.field("waiterAI_Upgrade_Parameters",
               &WaiterAI_Upgrade_System::waiterAI_Upgrade_Parameters);
    type.field("item_receiver_in_WaiterAI", &WaiterAI_Upgrade_System::item_receiver_in_WaiterAI);
}
