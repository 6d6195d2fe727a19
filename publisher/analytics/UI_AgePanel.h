#pragma once
// The age question on the privacy screen: a slider whose value decides whether ads are served as
// to a child. Every change writes "UserAgePref" (0 below 13, 1 from 13 on), so the last position
// before the terms are accepted wins.
#include <string>

#include "engine/core/Handle.h"
#include "publisher/analytics/UI_BasePanel.h"

namespace bh {
class UISlider;
class UIText;
}  // namespace bh

class UI_AgePanel : public UI_BasePanel {
    BH_COMPONENT(UI_AgePanel)
  public:
    static constexpr const char* UserAgePref = "UserAgePref";
    static constexpr float kStartAge = 18;

    bh::Ref<bh::UISlider> slider;
    bh::Ref<bh::UIText> ageText;       ///< the value
    bh::Ref<bh::UIText> ageRangeText;  ///< the bracket

    /// Puts the slider at 18, applies it once and follows its changes.
    void Initialize() override;
    void OnSliderValueChanged();
    void SetUserAgePref(int val);
    void AssignListners() {}

    /// "Below 13", "Under 13-17" or "Above 17".
    static const char* bracketOf(float age);
    /// The value as the label shows it: "18", "12.5".
    static std::string numberText(float value);

  private:
    bool listening_ = false;
};
