/*
 * Shows short messages and the no-internet box, and passes rewarded-ad requests to QuilloryAdsAPI.
 * Callers reach it through Instance, which Awake claims and OnDestroy releases. A connection retry
 * runs from the OK button through a timed sequence back into the same check that first showed the
 * box.
 */
#include "game/ui/WarningPanel.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIText.h"
#include "game/ui/UI_DummyRewardedAdPanel.h"
#include "publisher/ads/QuilloryAdsAPI.h"

void WarningPanel::Awake() {
    bh::Log::debug("WarningPanel");
    // A later panel destroys its own object and returns before touching Instance, so the first one
    // stays in charge.
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
}

void WarningPanel::OnDestroy() {
    // A destroyed duplicate also gets here; the comparison keeps it from clearing the surviving
    // panel's Instance.
    if (Instance.get() == this) Instance = nullptr;
}

void WarningPanel::ShowWarning_WithOk_Button(const std::string& Msg) {
    bh::Log::debug("ShowWarning_WithOk_Button");
    if (WarningMessage_WithOK) WarningMessage_WithOK->text = Msg;
    if (Warningpanel_WithOk_button) Warningpanel_WithOk_button->setActive(true);
}

void WarningPanel::Ok_button() {
    if (Warningpanel_WithOk_button) Warningpanel_WithOk_button->setActive(false);
}

void WarningPanel::ShowWarning_With(const std::string& Msg, bool IsNeagative) {
    bh::Object* panel = Warningpanel_With.get();
    if (WarningMessage) {
        WarningMessage->color = IsNeagative ? NegativeColor : DefualtColor;
        WarningMessage->text = Msg;
    }
    if (!panel) return;
    // Back to full size first: a punch cut short by a new message could leave the scale off, and
    // the next punch would start from there.
    panel->localScale = bh::Vec3::one();
    bh::tween::punchScale(*panel, bh::Vec3(0.5f, 0.5f, 0.5f), 0.25f, 1, 1.0f);
    // Hidden and shown again, so that the panel's own animation starts over.
    panel->setActive(false);
    panel->setActive(true);
}

bool WarningPanel::InternetConnectivity_WarningPanel() {
    // The check has its answer now, so the "checking" notice goes whichever way it turns out.
    if (InternetWarningDelay) InternetWarningDelay->setActive(false);
    if (world().system<bh::NetworkReachability>().internetReachability() ==
        bh::InternetReachability::NotReachable) {
        if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(true);
        return false;
    }
    if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(false);
    // Set only by a retry, so a routine check that finds a connection stays silent. If the retry
    // is still offline the flag remains set, and the next successful check shows the message once.
    if (OneTime) {
        ShowWarning_With("Connected To Internet", false);
        OneTime = false;
    }
    return true;
}

void WarningPanel::OK_Button_recheckingInternetConnectivirty_ButtonPressed() {
    if (InternetWarningpanel_WithOk_button) InternetWarningpanel_WithOk_button->setActive(false);
    if (InternetWarningDelay) InternetWarningDelay->setActive(true);
    OneTime = true;
    startSequence(recheck());
}

bh::Sequence WarningPanel::recheck() {
    // The "checking" notice stays up for these 1.5 seconds. The result of the check is not needed
    // here, since the check updates the boxes itself.
    co_await bh::waitSeconds(1.5);
    InternetConnectivity_WarningPanel();
}

void WarningPanel::RequestRewardedAd(std::function<void(bool)> adStatus) {
    if (QuilloryAdsAPI* ads = QuilloryAdsAPI::Instance())
        ads->ShowRewardedAd(std::move(adStatus));
    else if (adStatus)
        adStatus(false);
}

void WarningPanel::ShowDummy_AdPanel(std::function<void(bool)> adStatus) {
    // Copied before the move below, which leaves adStatus without a dependable value.
    AdComp_Status = adStatus;
    bh::Log::error("ShowDummy_AdPanel");
    RequestRewardedAd(std::move(adStatus));
}

void WarningPanel::answer(bool watched) {
    // The callback is taken out and the member cleared before the call, so a callback that
    // requests another ad can store a new one without it being wiped afterwards. A second answer
    // finds nothing to call.
    auto callback = std::move(AdComp_Status);
    AdComp_Status = nullptr;
    if (callback) callback(watched);
}

void WarningPanel::WatchedCompleteAd() {
    if (DummyRewardedPanel) DummyRewardedPanel->setActive(false);
    bh::Log::debug("WatchedCompleteAd");
    answer(true);
}

void WarningPanel::CancleAd() {
    if (DummyRewardedPanel) DummyRewardedPanel->setActive(false);
    bh::Log::debug("CancleAd");
    answer(false);
}

BH_REGISTER_COMPONENT(WarningPanel) {
    using W = WarningPanel;
    type.field("Warningpanel_WithOk_button", &W::Warningpanel_WithOk_button);
    type.field("WarningMessage_WithOK", &W::WarningMessage_WithOK);
    type.field("Warningpanel_With", &W::Warningpanel_With);
    type.field("WarningMessage", &W::WarningMessage);
    type.field("DummyRewardedPanel", &W::DummyRewardedPanel);
    type.field("_UI_DummyRewardedAdPanel", &W::_UI_DummyRewardedAdPanel);
    type.field("InternetWarningpanel_WithOk_button", &W::InternetWarningpanel_WithOk_button);
    type.field("InternetWarningDelay", &W::InternetWarningDelay);
    type.field("DefualtColor", &W::DefualtColor);
    type.field("NegativeColor", &W::NegativeColor);
    type.field("OneTime", &W::OneTime);
}
