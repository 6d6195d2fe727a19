#pragma once
// The coin-bonus offer: watch a rewarded ad for the bonus manager's coins. The bonus pads that
// show it come with the bonus stations; until then a reward finds no pad and does nothing.
#include "engine/core/Handle.h"
#include "game/ui/UI_Panel_base.h"

namespace bh {
class UIButton;
}

class UI_Panel_CoinBonus : public UI_Panel_base {
    BH_COMPONENT(UI_Panel_CoinBonus)
  public:
    bh::Ref<bh::UIButton> GetRewardButton;

    /// Hides the panel and attaches GetRewardPressed to its button (once).
    void Initialize() override;
    /// Asks for a rewarded ad (answered in GiveReward) and for a delayed ad in a few seconds.
    void GetRewardPressed();
    /// Gives the bonus when the ad was watched; a refused ad changes nothing.
    void GiveReward(bool IsRewardAvaiable);

    /// Rewards given (tests, driver).
    int rewardsGiven = 0;

  private:
    bool listening_ = false;
};
