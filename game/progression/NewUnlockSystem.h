#pragma once
// An unlockable area's pay pad: the remaining price stands on it, and while the player stands on
// it the price is paid in growing steps at an accelerating pace (PayPad_Base). The area opens
// when the coin that completes the price lands. Leaving stops the payments and keeps what was
// paid; nothing is refunded.
#include "game/progression/PayPad_Base.h"

class UnlockedParameters_Base;

class NewUnlockSystem : public PayPad_Base {
    BH_COMPONENT(NewUnlockSystem)
  public:
    bh::Ref<UnlockedParameters_Base> unlockedParameters;  ///< the area this pad opens

    /// Shows the pad with the area's remaining price and fresh timers.
    void Initilize();
    void Update_Currency(int amount) override;
    void WhenCashDelived(int amount) override;
    bool acceptsPayment() const override;
};
