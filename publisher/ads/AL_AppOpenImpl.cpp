/*
 * Loads the app-open ad ahead of time and shows it on request. Initialization subscribes to the
 * SDK's notifications and starts the first load; closing an ad starts the next. The loading_ flag,
 * set by a request and cleared by its result, keeps requests from overlapping. QuilloryAdsAPI is
 * told when an ad appears and asked for the banner when it closes.
 */
#include "publisher/ads/AL_AppOpenImpl.h"

#include "engine/platform/Log.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/analytics/AdInfo.h"
#include "publisher/analytics/Firebase_Events.h"
#include "sdk/mediation/Mediation.h"

using sdk::AdFormat;

AL_AppOpenImpl::AL_AppOpenImpl(ApplovinAdManager& manager, std::string id)
    : adUnitId(std::move(id)), manager_(manager) {}

void AL_AppOpenImpl::InitializeAppOpenAds() {
    bh::Log::debug("LoadAppOpen_InitializeAppOpenAds");
    // Initialization may run again, but the subscriptions are added once; doubled handlers would
    // report every event twice.
    if (!registered_) {
        registered_ = true;
        bh::Ref<ApplovinAdManager> m(&manager_);
        // Notifications are shared by all units of the format, so each handler checks the unit.
        // The manager reference is tested first, so that adUnitId is not read after the manager
        // has gone.
        auto mine = [m, this](const std::string& unit) { return m && unit == adUnitId; };
        sdk::FormatNotifications& n = manager_.sdk().notifications(AdFormat::AppOpen);
        n.OnAdHidden.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (!mine(u)) return;
            // False, because this load follows a closed ad and must not raise the start-up notice
            // again.
            LoadAppOpen(false);
            if (QuilloryAdsAPI* api = QuilloryAdsAPI::current()) api->ShowBannarAd();
            ApplovinAdManager::report(
                {AdInfo::appOpen, AdInfo::applovin, "OnAppOpenDismissedEvent"});
        });
        n.OnAdLoaded.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (!mine(u)) return;
            loading_ = false;
            ApplovinAdManager::report({AdInfo::appOpen, AdInfo::applovin, "OnAppOpenAdLoaded"});
        });
        // Heard so that a failed load does not count as in flight for ever; not reported.
        n.OnAdLoadFailed.add([=, this](const std::string& u, const sdk::MediationErrorInfo& e) {
            if (!mine(u)) return;
            loading_ = false;
            lastError = sdk::toString(e.code);
        });
        n.OnAdDisplayed.add([mine](const std::string& u, const sdk::MediationAdInfo&) {
            if (!mine(u)) return;
            // Restarts the wait between full-screen ads, as a displayed interstitial does.
            if (QuilloryAdsAPI* api = QuilloryAdsAPI::current()) api->SetTimerAtRewardedShow();
        });
        n.OnAdRevenuePaid.add([=, this](const std::string& u, const sdk::MediationAdInfo&) {
            if (!mine(u)) return;
            ApplovinAdManager::report({AdInfo::appOpen, AdInfo::applovin, "OnAdRevenuePaidEvent"});
            if (Firebase_Events* fb = manager_.world().findFirstObjectOfType<Firebase_Events>())
                fb->Send_FB_RevenData_MAX(adUnitId);
        });
    }
    ApplovinAdManager::report({AdInfo::appOpen, AdInfo::applovin, "Initialized"});
    bh::Log::debug("LoadAppOpen_A");
    LoadAppOpen(true);
    bh::Log::debug("LoadAppOpen_B");
}

void AL_AppOpenImpl::LoadAppOpen(bool isFromSplesh) {
    if (adUnitId.empty()) return;
    // Nothing is requested while a load is in flight or an ad is ready. Otherwise loading_ is set
    // before the call, so a result delivered during the call can still clear it.
    if (!loading_ && !manager_.sdk().isAdReady(AdFormat::AppOpen, adUnitId)) {
        loading_ = true;
        manager_.sdk().loadAd(AdFormat::AppOpen, adUnitId);
    }
    if (isFromSplesh) {
        bh::Log::debug("isFromSplesh_True");
        // Raised once the start-up load has been dealt with, without waiting for the ad itself to
        // arrive.
        ApplovinAdManager::OnAppOpenAddFinishLoading.Invoke();
    }
}

bool AL_AppOpenImpl::ShowAdIfReady() {
    if (manager_.IsAdsDisabled()) return false;
    // Never over another full-screen ad (the resume that follows a rewarded ad, say).
    if (manager_.sdk().showing()) return false;
    const bool ready = manager_.sdk().isAdReady(AdFormat::AppOpen, adUnitId);
    if (ready)
        manager_.sdk().showAd(AdFormat::AppOpen, adUnitId);
    else
        LoadAppOpen(false);
    ApplovinAdManager::report(
        {AdInfo::appOpen, AdInfo::applovin, ready ? "showing_ad" : "ad_not_available"});
    return ready;
}
