/*
 * Decides whether an ad request goes ahead and passes it to the AppLovin manager or its format
 * objects. All formats but the banner share one gate, isMinTimePassedToShowAd with timeElaped:
 * interstitials and ordinary app-open requests wait for it, and rewarded ads only restart it.
 * Update reopens the gate once the configured delay has passed. An interstitial is shown after a
 * loading wait, so its conditions are checked again at the end, and when none can be shown an
 * app-open ad is tried instead.
 */
#include "publisher/ads/QuilloryAdsAPI.h"

#include <exception>
#include <memory>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/seq/Sequences.h"
#include "publisher/ads/AL_InterstitialImpl.h"
#include "publisher/ads/AL_RewardedImpl.h"
#include "publisher/ads/AdsSignals.h"
#include "publisher/ads/ApplovinAdManager.h"
#include "publisher/ads/UI_AdLoadingPanel.h"
#include "publisher/analytics/AdInfo.h"
#include "publisher/boot/AdsNetworkData.h"
#include "publisher/boot/QL_PresistanceUIManager.h"
#include "sdk/mediation/Mediation.h"

namespace {

void report(std::vector<std::string> parts) {
    ApplovinAdManager::report(std::move(parts));
}

/// The AppLovin manager when it has initialised, else null.
ApplovinAdManager* readyManager() {
    ApplovinAdManager* m = ApplovinAdManager::instance.get();
    return m && m->isInitialized ? m : nullptr;
}

/// Wraps a caller's callback so that it runs at most once, whatever calls it how often; a
/// throwing caller is logged.
RewardCallback once(RewardCallback callback) {
    // Shared, so that every copy of the returned function sees the same flag; the facade and the
    // manager may each hold one.
    auto answered = std::make_shared<bool>(false);
    return [answered, callback = std::move(callback)](bool value) {
        // The flag is set before the callback runs, so a callback that leads back here is not run
        // twice.
        if (*answered) return;
        *answered = true;
        if (!callback) return;
        try {
            callback(value);
        } catch (const std::exception& e) {
            bh::Log::error(std::string("DoubleCashPressed_I_") + e.what());
        } catch (...) {
            bh::Log::error("DoubleCashPressed_I_unknown error");
        }
    };
}

}  // namespace

void QuilloryAdsAPI::Start() {
    // The first request of a session does not have to wait out the delay.
    isMinTimePassedToShowAd = true;
}

void QuilloryAdsAPI::Update() {
    if (isMinTimePassedToShowAd) return;
    timeElaped += world().time().deltaTime;
    // The delay must be exceeded: with a delay of 30, a total of exactly 30 keeps the gate closed
    // until the next frame.
    if (timeElaped > static_cast<float>(ApplovinAdManager::config().DelayBTWTwoInterstitials)) {
        timeElaped = 0;
        isMinTimePassedToShowAd = true;
    }
}

// Closes the gate and restarts the full delay, so an interstitial does not follow closely on a
// rewarded ad.
void QuilloryAdsAPI::SetTimerAtRewardedShow() {
    timeElaped = 0;
    isMinTimePassedToShowAd = false;
}

void QuilloryAdsAPI::SetFirstLaunchBool(bool value) {
    FirstLaunchBool = value;
    bh::Log::debug(std::string("FirstLaunchBool_") + (value ? "True" : "False"));
}

bh::Sequence QuilloryAdsAPI::WaitThen(std::function<void()> show) {
    // Stands in for the loading panel with the same length, in real time, so a paused game does
    // not hold the ad back.
    co_await bh::waitRealSeconds(UI_AdLoadingPanel::kSeconds);
    try {
        show();
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] the ad after the loading wait failed: ") + e.what());
    }
}

void QuilloryAdsAPI::ShowLoadingPanel(std::function<void()> show) {
    using PresistanceCanvas::QL_PresistanceUIManager;
    // The overlay's own panel is preferred, then any live one. A panel about to be destroyed is
    // passed over, as it might go before running show.
    UI_AdLoadingPanel* panel = nullptr;
    if (QL_PresistanceUIManager* overlay = QL_PresistanceUIManager::Instance.get())
        panel = dynamic_cast<UI_AdLoadingPanel*>(overlay->uI_AdLoadingPanel.get());
    if (!panel) panel = UI_AdLoadingPanel::live.get();
    if (panel && !panel->isDestroyPending()) {
        panel->SetForRewarded(std::move(show));
        return;
    }
    // With no usable panel the wait runs as a sequence on the facade, so the ad is still shown,
    // only without the visual.
    QuilloryAdsAPI* api = Instance();
    api->startSequence(api->WaitThen(std::move(show)));
}

void QuilloryAdsAPI::ShowInterstitialAd() {
    ++interstitialRequests_;
    if (!isMinTimePassedToShowAd) {
        report({AdInfo::inter, "requested_skip_min_time_limit"});
        return;
    }
    report({AdInfo::inter, "requested"});
    const AppLovinAdSetting& al = ApplovinAdManager::config().appLovinSettings;
    ApplovinAdManager* m = readyManager();
    // Only the pass equal to executionOrder can show an ad. With executionOrder 1, pass 0 reports
    // noneloaded_fineping even if an ad is loaded, and pass 1 shows it. A value outside 0 to 2
    // matches no pass and ends in the app-open fallback.
    for (int pass = 0; pass < 3; ++pass) {
        const bool loaded = m && m->get_Interstitial() && m->get_Interstitial()->HasInterstitalAd();
        if (al.IsAppLovinAdsEnable && loaded && pass == al.executionOrder) {
            report({AdInfo::inter, AdInfo::applovin, "loaded_fineping"});
            // The manager can be destroyed during the loading wait, so the callback holds a
            // checked reference instead of the raw pointer.
            bh::Ref<ApplovinAdManager> ref(m);
            // Compared after the wait with the last display time: asked at 100, a display at 102
            // drops this ad, while one at 60 lets it show.
            const double askedAt = m->sdk().now();
            ShowLoadingPanel([ref, askedAt] {
                if (!ref || !ref->get_Interstitial()) return;
                // A rewarded ad the player asked for during the panel went first: this one
                // would follow it too closely.
                if (ref->sdk().lastDisplayAt() >= askedAt) {
                    report({AdInfo::inter, "requested_skip_min_time_limit"});
                    return;
                }
                ref->get_Interstitial()->ShowInterstitialAd();
            });
            // The gate closes when the wait begins, not when the ad appears, so a second request
            // during the panel is skipped.
            isMinTimePassedToShowAd = false;
            timeElaped = 0;
            return;
        }
        report({AdInfo::inter, "noneloaded_fineping"});
    }
    // One app-open fallback after every pass failed (not one per pass); the wait starts again
    // only when something was shown.
    const bool shown = AppOpen(true, false);
    if (shown) {
        isMinTimePassedToShowAd = false;
        timeElaped = 0;
    } else {
        // AppOpen closes the gate even when the manager had nothing to show. Reopening it here
        // lets the next request try at once.
        isMinTimePassedToShowAd = true;
    }
}

// The gate is not checked, since the player asked for this ad. Each path that ends here without an
// ad answers "no", so the caller is not left waiting.
void QuilloryAdsAPI::ShowRewardedAd(RewardCallback callback) {
    ++rewardedRequests_;
    // Both the manager and this method can answer; the wrapper lets only the first answer through.
    RewardCallback answer = once(std::move(callback));
    report({AdInfo::rwd, "requested"});
    const bool pingFine = AdsSignals::pingIsFine();
    const AppLovinAdSetting& al = ApplovinAdManager::config().appLovinSettings;
    ApplovinAdManager* m = readyManager();
    if (m && m->get_Rewarded() && m->get_Rewarded()->waiting()) {
        // One request at a time: the one waiting keeps its ad.
        bh::Log::debug("[QL] a rewarded request is already waiting; this one gets no reward");
        report({AdInfo::rwd, "noneloaded"});
        answer(false);
        return;
    }
    for (int pass = 0; pass < 3; ++pass) {
        // A poor ping counts as no ad loaded, so the request ends in "no" even if an ad is ready.
        const bool loaded =
            pingFine && m && m->get_Rewarded() && m->get_Rewarded()->HasRewardedAd();
        if (loaded && al.IsAppLovinAdsEnable && pass == al.executionOrder) {
            report({AdInfo::rwd, AdInfo::applovin, "loaded_fineping"});
            // The event returns false when no manager accepts the request; without the answer
            // below, the caller would hear nothing.
            if (!QuilloryAdsAPI_Core::OnShowRewardedVideoEvent(AdsNetwork::AppLovin, answer))
                answer(false);  // no manager took it
            // The delay restarts even if no manager took the request.
            timeElaped = 0;
            isMinTimePassedToShowAd = false;
            return;
        }
    }
    report({AdInfo::rwd, "noneloaded"});
    answer(false);
}

// Returns true only when an ad was shown. checkMinTime applies the shared gate, and
// reportNotEnabled adds an analytics report when the format is switched off in the configuration.
bool QuilloryAdsAPI::AppOpen(bool checkMinTime, bool reportNotEnabled) {
    if (checkMinTime && !isMinTimePassedToShowAd) {
        report({AdInfo::appOpen, "requested_skip_min_time_limit"});
        return false;
    }
    const AppLovinAdSetting& al = ApplovinAdManager::config().appLovinSettings;
    if (al.IsAppLovinAdsEnable && al.wantToShowAppOpen) {
        ApplovinAdManager* m = readyManager();
        // Returns before the gate is touched, so a manager that is not ready costs no delay.
        if (!m) return false;
        report({AdInfo::appOpen, AdInfo::applovin, "requested"});
        const bool shown = m->ShowAppOpenAd();
        // Closed whether or not an ad was shown; ShowInterstitialAd undoes this for its fallback,
        // the direct app-open calls do not.
        isMinTimePassedToShowAd = false;
        timeElaped = 0;
        return shown;
    }
    bh::Log::debug(AdInfo::Ad_Version + AdInfo::appOpen + "not_enabled");
    if (reportNotEnabled) report({AdInfo::appOpen + "not_enabled"});
    isMinTimePassedToShowAd = true;
    return false;
}

bool QuilloryAdsAPI::ShowAppOpenAd() {
    ++appOpenRequests_;
    return AppOpen(true, false);
}

// Skips the gate check, so the launch ad is not held back by the delay, but a successful or failed
// try still restarts it.
bool QuilloryAdsAPI::ShowAppOpenAd_FirstLaunch() {
    ++appOpenRequests_;
    return AppOpen(false, true);
}

void QuilloryAdsAPI::ShowBannarAd() {
    const AdsNetworkData& c = ApplovinAdManager::config();
    bh::Log::debug(std::string("DisableBanner_A_") + (c.disableBanner ? "True" : "False"));
    // The stored preference is read before the configuration, so a player with the value 1 gets no
    // banner whatever is configured. An unset preference counts as 0.
    if (bh::PlayerPrefs::GetInt("DisableBannerPref", 0) == 1) return;
    if (c.disableBanner) return;
    if (!c.appLovinSettings.IsAppLovinAdsEnable) {
        bh::Log::debug("BannerNotShowing");
        return;
    }
    QuilloryAdsAPI_Core::OnShowBannerEvent(AdsNetwork::AppLovin);
}

// Makes none of ShowBannarAd's checks, so a banner already on screen can be hidden after banners
// have been disabled.
void QuilloryAdsAPI::HideBannarAd() {
    bh::Log::debug("HideBannarAd");
    QuilloryAdsAPI_Core::OnHideAllBanner();
}

BH_REGISTER_COMPONENT(QuilloryAdsAPI) {
    // Start sets this to true, so a false value loaded from data does not last beyond it.
    type.field("isMinTimePassedToShowAd", &QuilloryAdsAPI::isMinTimePassedToShowAd);
    type.field("timeElaped", &QuilloryAdsAPI::timeElaped);
    type.field("FirstLaunchBool", &QuilloryAdsAPI::FirstLaunchBool);
}
