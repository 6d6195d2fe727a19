/*
 * Shows the consent answer in a panel and hides it again after a delay. Enabling the component
 * registers it with TrackingConsent, whose requests then call show; that fills the text, raises
 * the panel and starts the hiding sequence.
 */
#include "sdk/consent/TrackingConsentPrompt.h"

#include "engine/data/Register.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIText.h"

namespace sdk {

void TrackingConsentPrompt::OnEnable() {
    world().system<TrackingConsent>().setScreen(this);
}

void TrackingConsentPrompt::OnDisable() {
    world().system<TrackingConsent>().setScreen(nullptr);
}

std::string TrackingConsentPrompt::answerText(TrackingAuthorizationStatus status) {
    switch (status) {
        case TrackingAuthorizationStatus::AUTHORIZED:
            return "Tracking: authorised";
        case TrackingAuthorizationStatus::DENIED:
            return "Tracking: denied";
        case TrackingAuthorizationStatus::RESTRICTED:
            return "Tracking: restricted";
        case TrackingAuthorizationStatus::NOT_DETERMINED:
            break;
    }
    return "Tracking: not asked";
}

void TrackingConsentPrompt::show(TrackingAuthorizationStatus status) {
    if (AnswerText) AnswerText->text = answerText(status);
    if (Panel) Panel->setActive(true);
    // Ends the countdown of an earlier answer. With ShowSeconds at 2, a second answer 1.5 seconds
    // after the first stays up until 3.5 instead of vanishing at 2.
    stopSequence(hiding_);
    hiding_ = startSequence(HideLater());
}

bh::Sequence TrackingConsentPrompt::HideLater() {
    co_await bh::waitRealSeconds(ShowSeconds);
    // Tested again because the panel may have gone during the wait.
    if (Panel) Panel->setActive(false);
}

}  // namespace sdk

BH_REGISTER_COMPONENT(sdk::TrackingConsentPrompt) {
    using P = sdk::TrackingConsentPrompt;
    type.field("Panel", &P::Panel);
    type.field("AnswerText", &P::AnswerText);
    type.field("ShowSeconds", &P::ShowSeconds);
}
