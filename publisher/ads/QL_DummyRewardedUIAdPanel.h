#pragma once
// A 10-second placeholder rewarded ad: a countdown that answers "yes" at its end; closing it
// answers "no". Each request is answered once (a close after the end answers no one), and a
// request made while one runs is answered "no" at once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"
#include "publisher/ads/QuilloryAdsAPI_Core.h"

namespace bh {
class UIText;
}

class QL_DummyRewardedUIAdPanel : public bh::Component {
    BH_COMPONENT(QL_DummyRewardedUIAdPanel)
  public:
    bh::Ref<bh::UIText> CountDownText;
    RewardCallback R_ad_CallBack;

    void ShowR_Ad(RewardCallback callback);
    void CloseAd();
    void OnDisable() override;

  private:
    bh::Sequence CountDown();
    void answer(bool value);
};
