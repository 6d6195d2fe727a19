#pragma once
// A waiter's unlock parameters: once paid for, the waiter comes into play and its upgrade pad
// appears.
#include "engine/core/Handle.h"
#include "game/progression/UnlockedParameters_Base.h"

class WaiterAI_Upgrade_System;
class WaiterAI_Upgrade_Parameters;
class ProductReciever_Base;

class UnlockedParameters_WaiterAI : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_WaiterAI)
  public:
    bh::Ref<WaiterAI_Upgrade_System> waiterAI_Upgrade_System;
    bh::Ref<WaiterAI_Upgrade_Parameters> waiterAI_Upgrade_Parameters;
    /// The carried stack; showing its object brings the helper into play.
    bh::Ref<ProductReciever_Base> itemReciver_Waiter_AI;

    void Start() override { Initialize(); }
    void Initialize() override;
    void UnlockAreas() override;
};
