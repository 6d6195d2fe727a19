#pragma once
#include <functional>

#include "engine/core/Component.h"

/// The cash wallet. The balance, its saving and its counter come with the wallet; the pay pads
/// already use its payment-step rule and the charge with a confirmation.
class GameplayCurrency : public bh::Component {
    BH_COMPONENT(GameplayCurrency)
  public:
    /// The preference key of the balance.
    static constexpr const char* Cash_pref = "Cash_pref";

    /// Loads the saved balance (the level-data value stands when none is saved) and saves it.
    virtual void Initialize();
    /// Earns `amount` cash (the tables pay their groups through it).
    virtual void AddCash(int amount);
    /// The payment step for a pad with `maxAmount` still to pay: 1, 40, 100, 500 or 5,000 by the
    /// band of `maxAmount` (0 outside 1 .. 1,000,000), looked up again with the balance while
    /// the balance is below the step, so a step never exceeds the balance.
    int get_deductableAmount(int maxAmount) const;
    /// Takes `amount`, saves the balance and confirms with the amount taken (0 when there was
    /// nothing to take, or not enough: the balance then ends at 0).
    void SubtractCash(int amount, const std::function<void(int)>& callback);
    /// Stores the balance under Cash_pref.
    void UpdateCashPref();

    int initialiseCount = 0;
    int CashAmount = 0;  ///< the balance
};
