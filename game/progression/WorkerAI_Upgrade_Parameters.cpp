/*
 * Supplies the box worker's side of the shared ladder: its pad, its progress file and the effect
 * of a new step. It mirrors the waiter's ladder but has its own record and save call, so the two
 * progress separately.
 */
#include "game/progression/WorkerAI_Upgrade_Parameters.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/progression/WorkerAI_Upgrade_System.h"

// The conversion to the base class pointer needs the pad's full definition, hence its place
// outside the header.
Upgrade_System_Base* WorkerAI_Upgrade_Parameters::pad() const {
    return workerAI_upgrade_System.get();
}

void WorkerAI_Upgrade_Parameters::save() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Worker_UgradePrems();
}

// Both bring-up and upgrade call this after SetParameters, so the pad finds the new capacity in
// the current step.
void WorkerAI_Upgrade_Parameters::afterStep() {
    // A completed upgrade raises the stack's capacity at once, the last one too.
    if (WorkerAI_Upgrade_System* p = workerAI_upgrade_System.get()) p->SetPlayerRecevingCapacity();
}

// The numbers are inherited, but the record is the worker's own; stored data refers to the fields
// by these strings.
BH_REGISTER_RECORD(WorkerAI_Upgrade_Order) {
    type.field("UpgradationCost", &WorkerAI_Upgrade_Order::UpgradationCost);
    type.field("Max_Capacity_of_Products", &WorkerAI_Upgrade_Order::Max_Capacity_of_Products);
    type.field("Current_Capacity_of_Products",
               &WorkerAI_Upgrade_Order::Current_Capacity_of_Products);
    type.field("CurrentActive_Products", &WorkerAI_Upgrade_Order::CurrentActive_Products);
    type.field("Curr_UpgradationCost", &WorkerAI_Upgrade_Order::Curr_UpgradationCost);
}

BH_REGISTER_COMPONENT_BASE(WorkerAI_Upgrade_Parameters, UpgradeLadder_Base) {
    type.field("workerAI_Upgrade_Order", &WorkerAI_Upgrade_Parameters::workerAI_Upgrade_Order);
    type.field("current_workerAI_Upgrade_Order",
               &WorkerAI_Upgrade_Parameters::current_workerAI_Upgrade_Order);
    type.field("workerAI_upgrade_System", &WorkerAI_Upgrade_Parameters::workerAI_upgrade_System);
}
