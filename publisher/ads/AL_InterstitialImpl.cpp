/*
 * Keeps an interstitial loaded and shows it with the game's audio muted. Loads start at
 * initialization, when an ad appears, closes or fails to display, and after a delay when a load
 * fails. ShowInterstitialAd mutes the audio and starts a watchdog; the closing notification, a
 * display failure or the watchdog itself leads to AdGone, which undoes both. The loading_ flag and
 * the retry_ sequence keep these paths from requesting at the same time.
 */
#include "publisher/ads/AL_InterstitialImpl.h"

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
// Identifies this ad's hold on the audio; mute and restore must be given the same bit.
constexpr unsigned kInterstitialAudioBit = 2;
using sdk::AdFormat;
}  // namespace

AL_InterstitialImpl::AL_InterstitialImpl(ApplovinAdManager& manager, std::string id)
    : adUnitId(std::move(id)), manager_(manager) {}

void AL_InterstitialImpl::InitializeInterstitialAds() {
    ApplovinAdManager::IsInterstitialLoaded = false;
    // The handlers are added once, while a repeated initialization still goes on to request a
    // load.
    if (!registered_) {
        registered_ = true;
        bh::Ref<ApplovinAdManager> m(&manager_);
        // The manager is tested before adUnitId is read, so a notification after its end is
        // ignored, as is one for another unit.
        auto mine = [m, this](const std::string& unit) { return m && unit == adUnitId; };
        sdk::FormatNotifications& n = manager_.sdk().notifications(AdFormat::Interstitial);
        n.OnAdLoaded.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnLoaded();
        });
        n.OnAdLoadFailed.add([=, this](const std::string& u, const sdk::MediationErrorInfo& e) {
            if (mine(u)) OnLoadFailed(sdk::toString(e.code));
        });
        n.OnAdDisplayed.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnDisplayed();
        });
        n.OnAdHidden.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnHidden();
        });
        n.OnAdClicked.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnClicked();
        });
        n.OnAdDisplayFailed.add([=, this](const std::string& u, const sdk::MediationErrorInfo& e,
                                          const sdk::MediationAdInfo&) {
            if (mine(u)) OnDisplayFailed(sdk::toString(e.code));
        });
        n.OnAdRevenuePaid.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (mine(u)) OnRevenuePaid();
        });
    }
    LoadInterstitialAd();
}

void AL_InterstitialImpl::LoadInterstitialAd() {
    // One load in flight, and none while an ad is ready (the SDK would not answer it).
    if (loading_ || manager_.sdk().isAdReady(AdFormat::Interstitial, adUnitId)) return;
    // This load takes the place of a pending retry; if it fails too, OnLoadFailed schedules a new
    // one.
    manager_.stopSequence(retry_);
    // Set before the SDK call so that a result arriving within the call is not overwritten;
    // OnLoaded and OnLoadFailed clear it.
    loading_ = true;
    bh::Log::error("LoadInterstitialAd_Applovin");
    manager_.sdk().loadAd(AdFormat::Interstitial, adUnitId);
    ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "LoadInterstitialAd"});
}

bool AL_InterstitialImpl::HasInterstitalAd() {
    // The answer is taken before any load is started, so a false result holds for this call even
    // though an ad may be on its way.
    const bool ready = manager_.sdk().isAdReady(AdFormat::Interstitial, adUnitId);
    // A scheduled retry is the next load: asking again does not shorten the back-off.
    if (!ready && manager_.isInitialized && !loading_ && !retry_.isRunning()) LoadInterstitialAd();
    return ready;
}

void AL_InterstitialImpl::ShowInterstitialAd() {
    // Reported before the checks, so requests made while ads are disabled are counted too.
    ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "ShowInterstitialAd"});
    if (manager_.IsAdsDisabled()) return;
    if (HasInterstitalAd()) {
        // The mute, adUp_ and the watchdog are in place before showAd, so a close or failure
        // reported during that call finds everything it has to undo.
        AdAudioMute::mute(kInterstitialAudioBit);
        adUp_ = true;
        // A timer left from an earlier show must not end this one.
        manager_.stopSequence(watchdog_);
        watchdog_ = manager_.after(kShowTimeoutSeconds, true, [this] {
            // An ad that closed in time has cleared adUp_, and the watchdog then has nothing to
            // do.
            if (!adUp_) return;
            bh::Log::error("[QL] the interstitial did not close in time; the game goes on");
            AdGone();
        });
        manager_.sdk().showAd(AdFormat::Interstitial, adUnitId);
        ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "InterstitalAdAvalible"});
    } else {
        ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "InterstitalAdUnAvalible"});
    }
}

void AL_InterstitialImpl::AdGone() {
    // May run twice for one ad, when the closing notification comes after the watchdog has already
    // given up.
    adUp_ = false;
    manager_.stopSequence(watchdog_);
    AdAudioMute::restore(kInterstitialAudioBit);
}

void AL_InterstitialImpl::OnLoaded() {
    loading_ = false;
    bh::Log::debug("Interstitial loaded");
    ApplovinAdManager::IsInterstitialLoaded = true;
    // A success starts the back-off over: after failures 1 and 2, a loaded ad resets the count and
    // the next failure is number 1 again.
    interstitialRetryAttempt = 0;
    ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "OnInterstitialLoadedEvent"});
}

void AL_InterstitialImpl::OnLoadFailed(const std::string& error) {
    loading_ = false;
    lastError = error;
    ApplovinAdManager::IsInterstitialLoaded = false;
    bh::Log::debug("Interstitial failed to load with error code: " + error);
    ApplovinAdManager::report(
        {AdInfo::applovin, "OnInterstitialLoadFailedEvent_errorInfo:" + error});
    // Incremented before the delay is computed, so the first failure asks for delayAfter(1), the
    // second for delayAfter(2).
    ++interstitialRetryAttempt;
    lastDelay_ = AdLoadBackoff::delayAfter(interstitialRetryAttempt);
    // Leaves one retry pending at most, timed by the latest failure.
    manager_.stopSequence(retry_);
    retry_ = manager_.after(lastDelay_, false, [this] { LoadInterstitialAd(); });
    bh::Log::debug("TRY: OnInterstitialLoadFailedEvent");
}

void AL_InterstitialImpl::OnDisplayed() {
    ApplovinAdManager::IsInterstitialLoaded = false;
    // The next ad is requested while this one is still on screen, to have the closing time for
    // loading.
    LoadInterstitialAd();
    ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "OnInterstitialDisplayedEvent"});
    // The wait between full-screen ads runs from the moment one is on screen.
    if (QuilloryAdsAPI* api = QuilloryAdsAPI::current()) api->SetTimerAtRewardedShow();
}

void AL_InterstitialImpl::OnClicked() {
    // A click may come after the next ad has loaded: it says nothing about the load flag.
    bh::Log::debug("Ad clicked");
    ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "OnInterstitialClickedEvent"});
}

void AL_InterstitialImpl::OnHidden() {
    // Asked of the SDK rather than set to false, because the load begun in OnDisplayed may have
    // finished while the ad was up.
    ApplovinAdManager::IsInterstitialLoaded =
        manager_.sdk().isAdReady(AdFormat::Interstitial, adUnitId);
    AdGone();
    bh::Log::debug("Interstitial dismissed");
    // Does nothing when the load from OnDisplayed is still in flight or has delivered; it matters
    // when that load failed, and then replaces the waiting retry.
    LoadInterstitialAd();
    ApplovinAdManager::report({AdInfo::inter, AdInfo::applovin, "OnInterstitialHiddenEvent"});
}

void AL_InterstitialImpl::OnDisplayFailed(const std::string& error) {
    lastError = error;
    ApplovinAdManager::IsInterstitialLoaded = false;
    // No closing notification can be counted on for an ad that did not appear, so the audio and
    // watchdog are released here.
    AdGone();
    bh::Log::debug("OnInterstitialAdFailedToDisplayEvent");
    // Requested at once: the back-off delay and its counter concern failed loads only.
    LoadInterstitialAd();
    ApplovinAdManager::report(
        {AdInfo::inter, AdInfo::applovin, "OnInterstitialAdFailedToDisplayEvent"});
}

void AL_InterstitialImpl::OnRevenuePaid() {
    ApplovinAdManager::report(
        {AdInfo::inter, AdInfo::applovin, "OnInterstitialAdRevenuePaidEvent"});
    // The revenue event is forwarded only when the world holds a Firebase_Events object; the
    // report above is made either way.
    if (Firebase_Events* fb = manager_.world().findFirstObjectOfType<Firebase_Events>())
        fb->Send_FB_RevenData_MAX(adUnitId);
}
