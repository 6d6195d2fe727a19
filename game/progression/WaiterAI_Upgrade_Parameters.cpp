/*
 * Supplies the waiter's side of the shared ladder: its pad, its progress file and the effect of a
 * new step. The base class decides when each is used; the capacity reaches the carried stack by
 * way of the pad.
 */
#include "game/progression/WaiterAI_Upgrade_Parameters.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/progression/WaiterAI_Upgrade_System.h"

// Defined here because turning the pad into its base class pointer needs the full class, which the
// header only declares.
Upgrade_System_Base* WaiterAI_Upgrade_Parameters::pad() const {
    return waiterAI_upgrade_System.get();
}

void WaiterAI_Upgrade_Parameters::save() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Waiter_UgradePrems();
}

// Relies on SetParameters having run, because the pad reads the capacity from the ladder's current
// step.
void WaiterAI_Upgrade_Parameters::afterStep() {
    // A completed upgrade raises the stack's capacity at once, the last one too.
    if (WaiterAI_Upgrade_System* p = waiterAI_upgrade_System.get()) p->SetPlayerRecevingCapacity();
}

// Registers the inherited numbers under the waiter's own record; the strings are the field names
// used in stored data.
BH_REGISTER_RECORD(WaiterAI_Upgrade_Order) {
    type.field("UpgradationCost", &WaiterAI_Upgrade_Order::UpgradationCost);
    type.field("Max_Capacity_of_Products", &WaiterAI_Upgrade_Order::Max_Capacity_of_Products);
    type.field("Current_Capacity_of_Products",
               &WaiterAI_Upgrade_Order::Current_Capacity_of_Products);
    type.field("CurrentActive_Products", &WaiterAI_Upgrade_Order::CurrentActive_Products);
    type.field("Curr_UpgradationCost", &WaiterAI_Upgrade_Order::Curr_UpgradationCost);
}

BH_REGISTER_COMPONENT_BASE(WaiterAI_Upgrade_Parameters, UpgradeLadder_Base) {
    type.field("waiterAI_Upgrade_Order", &WaiterAI_Upgrade_Parameters::waiterAI_Upgrade_Order);
    type.field("current_waiterAI_Upgrade_Order",
               &WaiterAI_Upgrade_Parameters::current_waiterAI_Upgrade_Order);
    type.field("waiterAI_upgrade_System", &WaiterAI_Upgrade_Parameters::waiterAI_upgrade_System);
}
