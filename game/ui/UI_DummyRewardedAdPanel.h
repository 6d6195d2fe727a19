#pragma once
// A simulated rewarded ad: a panel with a ten-second countdown that answers true when it runs to
// its end and false when closed early.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIText;
}

class UI_DummyRewardedAdPanel : public bh::Component {
    BH_COMPONENT(UI_DummyRewardedAdPanel)
  public:
    static constexpr int kSeconds = 10;

    bh::Ref<bh::UIText> CountDownText;
    std::function<void(bool)> R_ad_CallBack;

    /// Shows the panel and counts down; `callback` gets true at the end.
    void ShowR_Ad(std::function<void(bool)> callback);
    /// Hides the panel (ending the countdown) and answers false.
    void CloseAd();

  private:
    bh::Sequence countDown();
    void answer(bool watched);
};
