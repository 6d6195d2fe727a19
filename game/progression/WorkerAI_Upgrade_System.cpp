/*
 * Links a box worker's upgrade pad to its ladder and to the stack the worker carries. The hooks
 * below fill in what the shared pad logic leaves open: setting the capacity and saving progress.
 */
#include "game/progression/WorkerAI_Upgrade_System.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/WorkerAI_Upgrade_Parameters.h"

UpgradeLadder_Base* WorkerAI_Upgrade_System::ladder() const {
    return workerAI_Upgrade_Parameters.get();
}

// Reads the ladder's current step, so a call before the step changes would set the old capacity.
// Needs both references; otherwise nothing is written.
void WorkerAI_Upgrade_System::SetPlayerRecevingCapacity() {
    if (WorkerAI_Upgrade_Parameters* l = workerAI_Upgrade_Parameters.get())
        if (ProductReciever_Base* stack = item_receiver_in_WorkerAI.get())
            stack->CurrentRecievingCapacity = l->currentStep().Max_Capacity_of_Products;
}

void WorkerAI_Upgrade_System::prepare() {
    SetPlayerRecevingCapacity();
}

void WorkerAI_Upgrade_System::completed() {
    SetPlayerRecevingCapacity();
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Worker_UgradePrems();
}

// Reached both when money is charged and when a coin lands, so the file follows the remaining
// price.
void WorkerAI_Upgrade_System::saveRemaining() {
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_Worker_UgradePrems();
}

BH_REGISTER_COMPONENT_BASE(WorkerAI_Upgrade_System, Upgrade_System_Base) {
    type.field("workerAI_Upgrade_Parameters",
               &WorkerAI_Upgrade_System::workerAI_Upgrade_Parameters);
    type.field("item_receiver_in_WorkerAI", &WorkerAI_Upgrade_System::item_receiver_in_WorkerAI);
}
