#pragma once
// A test button for the interstitial (developer builds only). Its label names the kind it stands
// for; the status handler is there for a rewarded interstitial, which nothing shows, so nothing
// calls it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class UIButton;
class UIText;
}  // namespace bh

class AdTestInterstitial : public bh::Component {
    BH_COMPONENT(AdTestInterstitial)
  public:
    bool isRewardedInterstitial = false;
    bh::Ref<bh::UIButton> ShowBtn;
    bh::Ref<bh::UIText> RewaredStatus;

    void Start() override;
    void Show();
    /// Writes "Is reward received =" and the result; never connected.
    void RewardStatus(bool received);
    /// "RewardedInterstitial" or "SimpleInterstitial" from start ("" before).
    const std::string& label() const { return label_; }

  private:
    std::string label_;
};
