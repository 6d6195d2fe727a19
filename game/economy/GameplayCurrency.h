#pragma once
// The cash wallet: the balance, kept in the preference store under "Cash_pref", shown as a
// counter that counts to each new balance over 3 seconds, and the payment-step rule the pay pads
// take their steps from. Every change of the balance is saved at once and re-decides the
// next-level hint (shown while the balance covers the level's completion cost).
//
// Amounts are 32-bit cash. The balance never goes below 0: a spend that the balance does not
// cover changes nothing, and earnings stop at the largest 32-bit value.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/ui/UI_Panel_base.h"

namespace bh {
class RectTransform;
class UIText;
}  // namespace bh

class GameplayCurrency : public UI_Panel_base {
    BH_COMPONENT(GameplayCurrency)
  public:
    static constexpr const char* Cash_pref = "Cash_pref";
    /// Seconds the counter takes from one balance to the next.
    static constexpr double kCounterSeconds = 3.0;

    bh::Ref<bh::UIText> Cash_text;  ///< the counter
    /// The balance. Its level-data value is the starting balance of a first game, used only
    /// while the preference store has never held "Cash_pref".
    int32_t CashAmount = 0;
    int32_t AmountperCashObj = 0;        ///< the per-object amount of the last AddCash(n, k)
    bh::Ref<bh::RectTransform> IconPos;  ///< the cash icon; level data only
    bh::SeqHandle CashInc_Routine;       ///< the running counter animation, if any

    /// Loads the balance (called by the level root when a level starts).
    void Initialize() override;

    /// Earns `amount` (0 or more; a negative earning is refused and logged).
    virtual void AddCash(int32_t amount);
    /// Earns amountperCashObj x CashObjs at once, without the counter animation.
    void AddCash(int32_t amountperCashObj, int32_t CashObjs);
    /// The payment step for a pad whose remaining cost is `maxAmount`: never above the balance
    /// nor the remaining cost; 0 when the balance is empty or the cost is above 1,000,000.
    int32_t get_deductableAmount(int32_t maxAmount) const;
    /// Spends `amount` when it is positive and the balance covers it; otherwise nothing changes
    /// and the answer is false.
    bool SubtractCash(int32_t amount);
    /// The same, answering through `callback` once with the amount taken (0 when nothing was).
    void SubtractCash(int32_t amount, const std::function<void(int32_t)>& callback);
    bool IsCashAvalible() const { return CashAmount > 0; }
    bool IsCashAvalible(int32_t minAmount) const { return CashAmount >= minAmount; }
    int32_t CurrentCashAvaliable() const { return CashAmount; }
    /// Stores 0 under "Cash_pref"; the balance in memory and the counter stay as they are.
    void ResetCashPrefs();
    /// Writes `cashamount` into the counter at once.
    void Update_Cash_Instantly(int32_t cashamount);
    void Update_Cash_Instantly() {}
    /// Saves the balance and shows or hides the next-level hint.
    void UpdateCashPref();
    /// The counter's world position (its object's), or the wallet's when it has no counter.
    bh::Vec3 GetUI_text_Pos() const;
    bh::RectTransform* GetUI_Rect_text_Pos() const;
    /// A burst of `CashObj_Count` UI coins from the screen point of world point `pos` into the
    /// wallet (`amount` is not used).
    void SpawnCoins_new(bh::Vec3 pos, int32_t amount, int32_t CashObj_Count);

    /// The number the counter shows now.
    int32_t shownCash() const { return shown_; }
    /// True while the counter counts toward the balance.
    bool isCounting() const { return CashInc_Routine.isRunning(); }
    /// True while the next-level hint is shown (after the last save).
    bool isHintShown() const { return hint_; }
    /// UI coins of bursts that are still on screen.
    int uiCoinsInFlight() const { return uiCoinsOut_; }

  private:
    bh::Sequence animatateCashCounter(int32_t Cash_now, int32_t Cash_next);
    bh::Sequence spawnCoins(bh::Vec3 pos, int32_t count);
    /// Restarts the counter from `from` to the balance.
    void animateFrom(int32_t from);
    void show(int32_t value);
    /// A UI coin from the pool (made from the handler's template when the pool is empty).
    bh::Object* takeUiCoin(bh::Object& parent);
    void giveBackUiCoin(bh::Object& coin);

    int32_t shown_ = 0;
    bool hint_ = false;
    int uiCoinsOut_ = 0;
    std::vector<bh::Ref<bh::Object>> uiCoinPool_;
};
