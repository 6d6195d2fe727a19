/*
 * Watches internet reachability with an endless check loop and drives a warning panel from the
 * result. Start() begins the loop if the configuration asks for it; a failed check shows the panel
 * and sets isShowing, which makes the loop skip its checks. The OK button then starts a separate
 * delayed check, and a check that succeeds clears isShowing so the loop resumes its work.
 */
#include "publisher/boot/QL_InternetConnectionPanel.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIButton.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "publisher/boot/QL_WarningManager.h"

namespace PresistanceCanvas {

void QL_InternetConnectionPanel::Awake() {
    if (Instance && Instance.get() != this) return;  // the first one wins
    Instance = this;
}

void QL_InternetConnectionPanel::Start() {
    if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(false);
    if (InternetWarningDelay) InternetWarningDelay->setActive(false);
    // listening_ keeps the handler from being added twice, which would start two rechecks for one
    // press.
    if (OkButton && !listening_) {
        listening_ = true;
        // The handler holds a Ref and tests it, so a press after the panel is gone does nothing.
        bh::Ref<QL_InternetConnectionPanel> self(this);
        OkButton->onClick.AddListener([self] {
            if (self) self->OK_Button_recheckingInternetConnectivirty_ButtonPressed();
        });
    }
    // The configuration as it is now: the built-in values while the fetch is still out.
    FlightMode settings;
    // Without a controller in the world the defaults of FlightMode apply.
    if (QL_JSON_Controller* c = world().findFirstObjectOfType<QL_JSON_Controller>())
        settings = c->jsonObject().flightModeSetting;
    if (settings.UseInternetPrompt)
        checkInternetConnectionAtINterval(settings.DelayBetweenInternetCheck);
}

bool QL_InternetConnectionPanel::InternetConnectivity_WarningPanel() {
    ++checks_;
    if (InternetWarningDelay) InternetWarningDelay->setActive(false);
    if (world().system<bh::NetworkReachability>().internetReachability() ==
        bh::InternetReachability::NotReachable) {
        if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(true);
        isShowing = true;
        return false;
    }
    if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(false);
    // OneTime is set by the OK button and cleared by the first check that finds the internet, so
    // ordinary loop checks stay silent. A failed recheck leaves it set for the next one.
    if (OneTime) {
        if (QL_WarningManager* w = QL_WarningManager::Instance.get()) w->Prompt(kConnectedPrompt);
        OneTime = false;
    }
    isShowing = false;
    return true;
}

void QL_InternetConnectionPanel::checkInternetConnectionAtINterval(double LapsTime) {
    // A period of 0 or less would check every frame for ever.
    period_ = std::max(1.0, LapsTime);
    // The old loop is stopped before the new one starts; otherwise two loops would check side by
    // side and the handle to the first would be lost.
    stopSequence(loop_);
    loop_ = startSequence(CheckLoop(period_));
}

bool QL_InternetConnectionPanel::checking() const {
    return InternetWarningDelay && InternetWarningDelay->activeInHierarchy();
}

bh::Sequence QL_InternetConnectionPanel::CheckLoop(double period) {
    for (;;) {
        // The check comes before the wait, so the first one does not have to sit out a whole
        // period.
        if (!isShowing) InternetConnectivity_WarningPanel();
        bh::Log::debug("checkInternetConnectionContiniously");
        co_await bh::waitRealSeconds(period);
    }
}

void QL_InternetConnectionPanel::OK_Button_recheckingInternetConnectivirty_ButtonPressed() {
    if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(false);
    if (InternetWarningDelay) InternetWarningDelay->setActive(true);
    // isShowing stays true here, so the loop keeps out of the way until RecheckLater() has its
    // result.
    OneTime = true;
    startSequence(RecheckLater());
}

bh::Sequence QL_InternetConnectionPanel::RecheckLater() {
    co_await bh::waitRealSeconds(kRecheckSeconds);
    InternetConnectivity_WarningPanel();
}

}  // namespace PresistanceCanvas

BH_REGISTER_COMPONENT(PresistanceCanvas::QL_InternetConnectionPanel) {
    using P = PresistanceCanvas::QL_InternetConnectionPanel;
    type.field("InternetWarningpanel_WithOk_button", &P::InternetWarningpanel_WithOk_button);
    type.field("InternetWarningDelay", &P::InternetWarningDelay);
    type.field("OneTime", &P::OneTime);
    type.field("isShowing", &P::isShowing);
    type.field("OkButton", &P::OkButton);
}
