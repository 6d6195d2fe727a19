#pragma once
// What the four upgrade pads share: paid like an unlock pad, and when the price of the current
// step has been paid the ladder moves up one step and the pad loads the next price (or "Max").
#include "game/progression/PayPad_Base.h"

class UpgradeLadder_Base;
namespace bh {
class UIText;
}

class Upgrade_System_Base : public PayPad_Base {
    BH_COMPONENT(Upgrade_System_Base)
  public:
    int current_Dedutcable_Amount = 0;      ///< the step charged by the last payment
    bh::Ref<bh::Text3D> Upgrade_Cost_Text;  ///< price of the current step, or "Max"
    bh::Ref<bh::Text3D> LevelUpgrade_Text;  ///< the ladder's level, 1-based
    /// The pop-up's summary (not in the pad's logic): level, capacity, and the next price or
    /// "MAX".
    bh::Ref<bh::UIText> PopInfo_Text;

    /// Brings the pad up from its ladder's current step.
    virtual void Initialize();
    void Update_Currency(int amount) override;
    void WhenCashDelived(int amount) override;
    bool acceptsPayment() const override;
    void Update_LevelUpgrade_UI_Text();

    virtual UpgradeLadder_Base* ladder() const = 0;

  protected:
    int stepBasis() const override { return CurrentCost; }
    /// What this pad's Initialize adds (restoring a shelf, a stack's capacity).
    virtual void prepare() {}
    /// Texts and saving after a completed upgrade.
    virtual void completed() {}
    /// Saves the ladder's file when a step's remaining price changes.
    virtual void saveRemaining() {}
    void complete();
    void refreshPopInfo();
};
