/*
 * Runs one rewarded ad unit from load to answer, driven by the SDK notifications that carry its ad
 * unit id. A request is parked in OnRewarded, the ad goes up behind the loading panel, and the
 * first of reward, hiding, display failure or time-out takes the callback and answers it. adUp_
 * ties a notification to the waiting request, while loading_ and retry_ keep loads from
 * overlapping. The manager calls InitializeRewardedAds once the SDK has reported itself
 * initialised, and that starts the first load.
 */
#include "publisher/ads/AL_RewardedImpl.h"

#include <exception>

#include "engine/platform/Log.h"
#include "publisher/ads/AdAudioMute.h"
#include "publisher/ads/AdLoadBackoff.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/analytics/AdInfo.h"
#include "publisher/analytics/Firebase_Events.h"
#include "publisher/boot/AdsNetworkData.h"
#include "sdk/mediation/Mediation.h"

namespace {
// This format's own bit in AdAudioMute's mask. It must differ from the bits of the other formats,
// or one ad's restore would release another's mute.
constexpr unsigned kRewardedAudioBit = 4;
using sdk::AdFormat;
}  // namespace

AL_RewardedImpl::AL_RewardedImpl(ApplovinAdManager& manager, std::string id)
    : adUnitId(std::move(id)), manager_(manager) {}

void AL_RewardedImpl::InitializeRewardedAds() {
    ApplovinAdManager::IsRewardedLoaded = false;
    // The listeners are added once per object; adding them again would handle one notification
    // twice.
    if (!registered_) {
        registered_ = true;
        // The handle is tested before adUnitId is read: the manager owns this object, so once the
        // handle is null `this` must not be touched.
        bh::Ref<ApplovinAdManager> m(&manager_);
        auto mine = [m, this](const std::string& unit) { return m && unit == adUnitId; };
        sdk::FormatNotifications& n = manager_.sdk().notifications(AdFormat::Rewarded);
        n.OnAdLoaded.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnLoaded();
        });
        n.OnAdLoadFailed.add([=, this](const std::string& u, const sdk::MediationErrorInfo& e) {
            if (mine(u)) OnLoadFailed(e.text());
        });
        n.OnAdDisplayed.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnDisplayed();
        });
        n.OnAdClicked.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnClicked();
        });
        n.OnAdRevenuePaid.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnRevenuePaid();
        });
        n.OnAdHidden.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnHidden();
        });
        n.OnAdDisplayFailed.add([=, this](const std::string& u, const sdk::MediationErrorInfo& e,
                                          const sdk::MediationAdInfo&) {
            if (mine(u)) OnDisplayFailed(e.text());
        });
        n.OnAdReceivedReward.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnReceivedReward();
        });
    }
    LoadRewardedAd();
}

void AL_RewardedImpl::LoadRewardedAd() {
    // With a load in flight or an ad ready the call does nothing, so the handlers below can ask
    // without checking first.
    if (loading_ || manager_.sdk().isAdReady(AdFormat::Rewarded, adUnitId)) return;
    // This load takes the place of a retry still waiting.
    manager_.stopSequence(retry_);
    // Raised before loadAd, so that a result delivered from inside that call clears the flag and
    // is not overwritten.
    loading_ = true;
    bh::Log::error("LoadRewardedAd_Applovin");
    manager_.sdk().loadAd(AdFormat::Rewarded, adUnitId);
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "LoadRewardedAd"});
}

bool AL_RewardedImpl::HasRewardedAd() {
    const bool ready = manager_.sdk().isAdReady(AdFormat::Rewarded, adUnitId);
    // Asking also starts a load, but not while a retry is waiting: frequent polling would
    // otherwise cut the back-off short.
    if (!ready && manager_.isInitialized && !loading_ && !retry_.isRunning()) LoadRewardedAd();
    return ready;
}

void AL_RewardedImpl::ShowRewardedAd(RewardCallback callback) {
    if (OnRewarded) {
        // One show per request: the request already waiting keeps its ad, this one gets "no".
        ++refusedWhileWaiting;
        bh::Log::debug("[QL] a rewarded ad is already on its way; this request gets no reward");
        if (callback) {
            try {
                callback(false);
            } catch (const std::exception& e) {
                bh::Log::error(std::string("[QL] a rewarded callback failed: ") + e.what());
            } catch (...) {
                bh::Log::error("[QL] a rewarded callback failed");
            }
        }
        return;
    }
    // A non-empty OnRewarded is what marks a request as waiting, so a missing callback is replaced
    // by one that does nothing; left empty, Show would return without an ad.
    OnRewarded = callback ? std::move(callback) : RewardCallback([](bool) {});
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "ShowRewardedAd"});
    if (manager_.IsAdsDisabled()) {
        // With ads disabled the player gets the reward without watching anything.
        SendRewardStatus(true);
        return;
    }
    if (HasRewardedAd()) {
        adUp_ = true;
        manager_.stopSequence(watchdog_);
        // Counts real seconds and starts before the panel, so the panel's own wait is part of the
        // limit.
        watchdog_ = manager_.after(kAnswerTimeoutSeconds, true, [this] { TimedOut(); });
        QuilloryAdsAPI::ShowLoadingPanel([m = bh::Ref<ApplovinAdManager>(&manager_), this] {
            if (m) Show();
        });
    } else {
        // HasRewardedAd may just have started a load, but this request does not wait for it.
        SendRewardStatus(false);
        bh::Log::debug("Ad not ready");
        ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "RewardedAdUnAvalible"});
    }
}

void AL_RewardedImpl::Show() {
    if (!OnRewarded || !adUp_) return;  // answered meanwhile (timed out)
    // Given back by the reward, hidden, display-failed or time-out handler, whichever comes first;
    // later restores find the bit gone and do nothing.
    AdAudioMute::mute(kRewardedAudioBit);
    manager_.sdk().showAd(AdFormat::Rewarded, adUnitId);
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "RewardedAdAvalible"});
}

void AL_RewardedImpl::SendRewardStatus(bool value) {
    // Taken and cleared before the call: a callback that asks again, or throws, finds the
    // request answered.
    RewardCallback cb = std::move(OnRewarded);
    // A moved-from std::function may still hold something, so it is emptied explicitly; waiting()
    // and the guards read it.
    OnRewarded = nullptr;
    // Nothing is left when the request was already answered, so a reward followed by a hidden
    // notification counts as one answer.
    if (!cb) return;
    ++answers;
    try {
        cb(value);
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] a rewarded callback failed: ") + e.what());
    } catch (...) {
        bh::Log::error("[QL] a rewarded callback failed");
    }
}

void AL_RewardedImpl::TimedOut() {
    if (!OnRewarded) return;
    ++timeouts;
    bh::Log::error("[QL] the rewarded ad did not answer in time; no reward");
    // Lowered before the answer: the callback may ask for another ad at once, and that request
    // raises the flag for itself.
    adUp_ = false;
    AdAudioMute::restore(kRewardedAudioBit);
    SendRewardStatus(false);
}

void AL_RewardedImpl::OnLoaded() {
    loading_ = false;
    ApplovinAdManager::IsRewardedLoaded = true;
    bh::Log::debug("Rewarded ad loaded");
    // The next failure waits 2 seconds again.
    rewardedRetryAttempt = 0;
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdLoadedEvent"});
}

void AL_RewardedImpl::OnLoadFailed(const std::string& error) {
    loading_ = false;
    lastError = error;
    ApplovinAdManager::IsRewardedLoaded = false;
    bh::Log::debug("Rewarded ad failed to load with error code: " + error);
    ApplovinAdManager::report(
        {AdInfo::rwd, AdInfo::applovin, "OnRewardedAdLoadFailedEvent_errorCode:" + error});
    // Raised before the delay is worked out: the first failure gives 2^1 = 2 seconds, the third 8,
    // the sixth and later ones 64.
    ++rewardedRetryAttempt;
    lastDelay_ = AdLoadBackoff::delayAfter(rewardedRetryAttempt);
    manager_.stopSequence(retry_);
    retry_ = manager_.after(lastDelay_, false, [this] { LoadRewardedAd(); });
    bh::Log::debug("TRY: OnRewardedAdLoadFailedEvent");
}

void AL_RewardedImpl::OnDisplayed() {
    ApplovinAdManager::IsRewardedLoaded = false;
    // The next ad is asked for while this one plays. If the SDK still reports the unit ready this
    // does nothing, and OnHidden asks again.
    LoadRewardedAd();
    bh::Log::debug("Rewarded ad displayed");
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdDisplayedEvent"});
    // The wait between full-screen ads runs from the moment one is on screen.
    if (QuilloryAdsAPI* api = QuilloryAdsAPI::current()) api->SetTimerAtRewardedShow();
}

void AL_RewardedImpl::OnClicked() {
    // Clicks and revenue may come after the next ad has loaded: they leave the load flag alone.
    bh::Log::debug("Rewarded ad clicked " + adUnitId);
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdClickedEvent"});
}

void AL_RewardedImpl::OnRevenuePaid() {
    bh::Log::debug("OnRewardedAdRevenuePaidEvent " + adUnitId);
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdRevenuePaidEvent"});
    // Without a Firebase_Events object in the world, the revenue goes no further than the event
    // reported above.
    if (Firebase_Events* fb = manager_.world().findFirstObjectOfType<Firebase_Events>())
        fb->Send_FB_RevenData_MAX(adUnitId);
}

// Pays the waiting request but leaves adUp_ and the watchdog to OnHidden. If the watchdog fires
// first, TimedOut finds no callback and returns.
void AL_RewardedImpl::OnReceivedReward() {
    AdAudioMute::restore(kRewardedAudioBit);
    bh::Log::debug("Rewarded ad received reward");
    // Only the ad shown for the waiting request answers it (a late one from a timed-out request
    // does not).
    if (adUp_) SendRewardStatus(true);
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdReceivedRewardEvent"});
}

void AL_RewardedImpl::OnHidden() {
    // Asked of the SDK rather than set to false, because the next ad may have loaded while this
    // one was on screen.
    ApplovinAdManager::IsRewardedLoaded = manager_.sdk().isAdReady(AdFormat::Rewarded, adUnitId);
    AdAudioMute::restore(kRewardedAudioBit);
    bh::Log::debug("Rewarded ad dismissed");
    // Copied and lowered before the answer, since the callback may start a new request that raises
    // the flag again.
    const bool mine = adUp_;
    adUp_ = false;
    manager_.stopSequence(watchdog_);
    LoadRewardedAd();  // before the answer, so that a failing caller cannot stop it
    if (mine) SendRewardStatus(false);  // no one when the reward already answered
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdHiddenEvent"});
}

// Follows the order of OnHidden, so the request gets its "no" now instead of waiting out the
// watchdog.
void AL_RewardedImpl::OnDisplayFailed(const std::string& error) {
    lastError = error;
    ApplovinAdManager::IsRewardedLoaded = false;
    AdAudioMute::restore(kRewardedAudioBit);
    bh::Log::debug("Rewarded ad failed to display with error code: " + error);
    const bool mine = adUp_;
    adUp_ = false;
    manager_.stopSequence(watchdog_);
    LoadRewardedAd();
    if (mine) SendRewardStatus(false);
    ApplovinAdManager::report({AdInfo::rwd, AdInfo::applovin, "OnRewardedAdFailedToDisplayEvent"});
}
