#pragma once
// A waiter's upgrade pad: paying it raises how many items the waiter carries.
#include "engine/core/Handle.h"
#include "game/progression/Upgrade_System_Base.h"

class WaiterAI_Upgrade_Parameters;
class ProductReciever_Base;

class WaiterAI_Upgrade_System : public Upgrade_System_Base {
    BH_COMPONENT(WaiterAI_Upgrade_System)
  public:
    bh::Ref<WaiterAI_Upgrade_Parameters> waiterAI_Upgrade_Parameters;
    bh::Ref<ProductReciever_Base>
        item_receiver_in_WaiterAI;  ///< the carried stack whose capacity the ladder sets

    UpgradeLadder_Base* ladder() const override;
    /// The stack carries as many items as the current step allows.
    void SetPlayerRecevingCapacity();

  protected:
    void prepare() override;
    void completed() override;
    void saveRemaining() override;
};
