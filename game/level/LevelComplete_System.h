#pragma once
// The completion pad: paid like an unlock pad; the coin that lands after the price reached 0
// ends the level (the level-complete panel, an interstitial, the celebration). It completes once
// per level scene. The remaining price is stored per level index under
// "LevelComplete_RemainingCost_<index>" at every charge, so a restart asks only for what is
// left; the key goes when the level completes, so the next round of that index asks in full.
#include <string>

#include "game/progression/PayPad_Base.h"

class LevelComplete_Celebration;
namespace bh {
class Text3D;
}

class LevelComplete_System : public PayPad_Base {
    BH_COMPONENT(LevelComplete_System)
  public:
    static inline const std::string kRemainingCostPref = "LevelComplete_RemainingCost_";

    int current_Dedutcable_Amount = 0;  ///< the step charged by the last payment
    bh::Ref<LevelComplete_Celebration> levelComplete_Celebration;
    bh::Ref<bh::Object> Cube;      ///< hidden when the level completes
    bh::Ref<bh::Text3D> CashText;  ///< the remaining price

    void Start() override { Initilize(); }
    void OnTriggerEnter(bh::Collider& other) override;

    void Initilize();
    void Update_Currency(int amount) override;
    void WhenCashDelived(int amount) override;
    bool acceptsPayment() const override { return !completed_; }

    /// True once the level was completed here.
    bool completed() const { return completed_; }
    /// The preference key of the remaining price of a level index.
    static std::string remainingCostKey(int levelIndex);

  private:
    void complete();
    bool completed_ = false;
    int levelIndex_ = 0;  ///< the index this level was started as
};
