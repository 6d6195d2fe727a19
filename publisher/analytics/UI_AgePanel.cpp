/*
 * Turns the slider position into an age label, a bracket label and the stored age preference.
 * Initialize and later slider changes both go through OnSliderValueChanged, so the three stay in
 * step.
 */
#include "publisher/analytics/UI_AgePanel.h"

#include <charconv>

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UIText.h"

const char* UI_AgePanel::bracketOf(float age) {
    if (age < 13) return "Below 13";
    // Fractions fall between the whole ages: 12.5 is "Below 13", while 17.5 is already "Above 17".
    if (age <= 17) return "Under 13-17";
    return "Above 17";
}

std::string UI_AgePanel::numberText(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    // to_chars writes no terminating zero, so the end comes from r.ptr. The shortest form of a
    // float fits easily in 32 characters.
    return std::string(buf, r.ptr);
}

void UI_AgePanel::Initialize() {
    if (!slider) return;
    slider->setValue(kStartAge, false);
    OnSliderValueChanged();
    // Initialize may run again and puts the slider back to the start age, but the listener is
    // added only once.
    if (!listening_) {
        listening_ = true;
        bh::Ref<UI_AgePanel> self(this);
        slider->onValueChanged.AddListener([self](float) {
            if (self) self->OnSliderValueChanged();
        });
    }
}

void UI_AgePanel::OnSliderValueChanged() {
    if (!slider) return;
    const float age = slider->value();
    if (ageText) ageText->text = numberText(age);
    if (ageRangeText) ageRangeText->text = bracketOf(age);
    SetUserAgePref(age < 13 ? 0 : 1);
}

void UI_AgePanel::SetUserAgePref(int val) {
    bh::PlayerPrefs::SetInt(UserAgePref, val);
}

BH_REGISTER_COMPONENT_BASE(UI_AgePanel, UI_BasePanel) {
    type.field("slider", &UI_AgePanel::slider);
    type.field("ageText", &UI_AgePanel::ageText);
    type.field("ageRangeText", &UI_AgePanel::ageRangeText);
}
