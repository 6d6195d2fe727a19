#pragma once
// A box worker's unlock parameters: once paid for, the worker comes into play and its upgrade pad
// appears.
#include "engine/core/Handle.h"
#include "game/progression/UnlockedParameters_Base.h"

class WorkerAI_Upgrade_System;
class WorkerAI_Upgrade_Parameters;
class ProductReciever_Base;

class UnlockedParameters_WorkerAI : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_WorkerAI)
  public:
    bh::Ref<WorkerAI_Upgrade_System> workerAI_Upgrade_System;
    bh::Ref<WorkerAI_Upgrade_Parameters> workerAI_Upgrade_Parameters;
    /// The carried stack; showing its object brings the helper into play.
    bh::Ref<ProductReciever_Base> itemReciver_Waiter_AI;

    void Start() override { Initialize(); }
    void Initialize() override;
    void UnlockAreas() override;
};
