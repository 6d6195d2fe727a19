#pragma once
// A test button for the rewarded ad (developer builds only): each answer is written as
// "Is reward received =True" or "=False".
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace bh {
class UIButton;
class UIText;
}  // namespace bh

class AdTestRewarded : public bh::Component {
    BH_COMPONENT(AdTestRewarded)
  public:
    bh::Ref<bh::UIButton> ShowBtn;
    bh::Ref<bh::UIText> RewaredStatus;

    void Start() override;
    void Show();
    /// "RewardedAd" from start ("" before).
    const std::string& label() const { return label_; }
    /// What the last answer wrote ("" before any; also kept without a status text).
    const std::string& status() const { return status_; }
    int answers() const { return answers_; }

  private:
    void Answer(bool received);
    std::string label_;
    std::string status_;
    int answers_ = 0;
};
