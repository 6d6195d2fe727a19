#pragma once
// A box worker's upgrade pad: paying it raises how many boxes the worker carries.
#include "engine/core/Handle.h"
#include "game/progression/Upgrade_System_Base.h"

class WorkerAI_Upgrade_Parameters;
class ProductReciever_Base;

class WorkerAI_Upgrade_System : public Upgrade_System_Base {
    BH_COMPONENT(WorkerAI_Upgrade_System)
  public:
    bh::Ref<WorkerAI_Upgrade_Parameters> workerAI_Upgrade_Parameters;
    bh::Ref<ProductReciever_Base>
        item_receiver_in_WorkerAI;  ///< the carried stack whose capacity the ladder sets

    UpgradeLadder_Base* ladder() const override;
    /// The stack carries as many items as the current step allows.
    void SetPlayerRecevingCapacity();

  protected:
    void prepare() override;
    void completed() override;
    void saveRemaining() override;
};
