#pragma once
// A rewarded-ad offer on the persistent overlay: ShowDummy_AdPanel asks the facade for a
// rewarded ad and passes its answer on (with the prompt "Reward Not Avalible" when there is
// none). Each request is answered once: the offer's Yes button asks for the ad rather than
// granting the reward, its No button answers "no", and whatever comes after the answer reaches
// no one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "publisher/ads/QuilloryAdsAPI_Core.h"

namespace bh {
class UIButton;
}
class QL_DummyRewardedUIAdPanel;

class QL_RewardedAdPanel : public bh::Component {
    BH_COMPONENT(QL_RewardedAdPanel)
  public:
    static inline bh::Ref<QL_RewardedAdPanel> Instance;
    bh::Ref<bh::UIButton> YesBtn;
    bh::Ref<bh::UIButton> NoBtn;
    bh::Ref<bh::Object> DummyRewardedPanel;
    bh::Ref<QL_DummyRewardedUIAdPanel> _UI_DummyRewardedAdPanel;
    RewardCallback AdComp_Status;

    void Awake() override;
    void Start() override;
    void ShowDummy_AdPanel(RewardCallback adStatus);
    void RewardFeedback(bool status);
    void WatchedCompleteAd();
    void CancleAd();
    int prompts() const { return prompts_; }

  private:
    void answer(bool value);
    void askFacade();
    bool asking_ = false;  // the facade has a request of ours that it has not answered
    int prompts_ = 0;
};
