/*
 * Carries a reward request from the caller to the ads facade and brings the answer back.
 * AdComp_Status holds the caller still to be answered, while asking_ marks a request the facade
 * has not finished; the two can differ, because the No button answers the caller while the ad is
 * still pending. Every answer goes through answer, which empties the slot.
 */
#include "publisher/ads/QL_RewardedAdPanel.h"

#include <exception>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIButton.h"
#include "publisher/ads/QL_DummyRewardedUIAdPanel.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/QL_WarningManager.h"

void QL_RewardedAdPanel::Awake() {
    Instance = this;
}

void QL_RewardedAdPanel::Start() {
    if (DummyRewardedPanel) DummyRewardedPanel->setActive(false);
    if (_UI_DummyRewardedAdPanel) _UI_DummyRewardedAdPanel->object().setActive(false);
    bh::Ref<QL_RewardedAdPanel> self(this);
    if (YesBtn)
        YesBtn->onClick.AddListener([self] {
            if (self) self->WatchedCompleteAd();
        });
    if (NoBtn)
        NoBtn->onClick.AddListener([self] {
            if (self) self->CancleAd();
        });
}

void QL_RewardedAdPanel::answer(bool value) {
    // The slot is emptied before the call, so a second answer finds nothing and the callback may
    // start a new request.
    RewardCallback cb = std::move(AdComp_Status);
    AdComp_Status = nullptr;
    if (!cb) return;
    try {
        cb(value);
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] a rewarded callback failed: ") + e.what());
    } catch (...) {
        bh::Log::error("[QL] a rewarded callback failed");
    }
}

void QL_RewardedAdPanel::askFacade() {
    // Set before the call because the facade can answer at once, for example when no ad is loaded;
    // setting it afterwards would leave the panel busy for good.
    asking_ = true;
    bh::Ref<QL_RewardedAdPanel> self(this);
    QuilloryAdsAPI::Instance()->ShowRewardedAd([self](bool status) {
        if (!self) return;
        self->asking_ = false;
        self->RewardFeedback(status);
    });
}

void QL_RewardedAdPanel::ShowDummy_AdPanel(RewardCallback adStatus) {
    bh::Log::debug("DoubleCashPressed_B");
    // After a No press AdComp_Status is empty but asking_ may still be true. Accepting a request
    // then would let the old ad's answer settle the new one.
    if (AdComp_Status || asking_) {
        // One request at a time: this one gets "no", the waiting one keeps its answer.
        if (adStatus) adStatus(false);
        return;
    }
    // A caller without a callback still needs a filled slot to count as waiting.
    AdComp_Status = adStatus ? std::move(adStatus) : RewardCallback([](bool) {});
    bh::Log::debug("DoubleCashPressed_C");
    askFacade();
}

// The prompt appears for any "no" from the facade, even if the No button has already answered the
// caller; answer then does nothing.
void QL_RewardedAdPanel::RewardFeedback(bool status) {
    if (!status) {
        ++prompts_;
        using PresistanceCanvas::QL_WarningManager;
        if (QL_WarningManager* w = QL_WarningManager::Instance.get())
            w->Prompt("Reward Not Avalible");
    }
    answer(status);
}

// While the facade still has the request, Yes only hides the offer, so one request cannot ask for
// two ads.
void QL_RewardedAdPanel::WatchedCompleteAd() {
    if (DummyRewardedPanel) DummyRewardedPanel->setActive(false);
    // "Yes, show me the ad": the reward comes only from the ad's answer.
    if (AdComp_Status && !asking_) askFacade();
}

void QL_RewardedAdPanel::CancleAd() {
    if (DummyRewardedPanel) DummyRewardedPanel->setActive(false);
    answer(false);
}

BH_REGISTER_COMPONENT(QL_RewardedAdPanel) {
    using P = QL_RewardedAdPanel;
    type.field("YesBtn", &P::YesBtn);
    type.field("NoBtn", &P::NoBtn);
    type.field("DummyRewardedPanel", &P::DummyRewardedPanel);
    type.field("_UI_DummyRewardedAdPanel", &P::_UI_DummyRewardedAdPanel);
}
