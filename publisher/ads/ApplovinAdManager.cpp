/*
 * Owns the AppLovin side of the ad layer: it builds the four format objects, starts the mediation
 * SDK and hands the facade's requests on. Initialize copies the settings and creates the formats;
 * the SDK's notification then leads to OnSdkInitialized, which sets the age flag and initialises
 * them. Requests arrive through the handlers bound in OnEnable. Before Initialize the format
 * pointers are null, so a banner or interstitial request is dropped and a rewarded one is answered
 * false.
 */
#include "publisher/ads/ApplovinAdManager.h"

#include <exception>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/seq/Sequences.h"
#include "publisher/ads/AL_AppOpenImpl.h"
#include "publisher/ads/AL_BannerImpl.h"
#include "publisher/ads/AL_InterstitialImpl.h"
#include "publisher/ads/AL_RewardedImpl.h"
#include "publisher/ads/AdAudioMute.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/boot/AdsNetworkData.h"
#include "publisher/boot/PublisherOptions.h"
#include "sdk/mediation/Mediation.h"

ApplovinAdManager::ApplovinAdManager() = default;
// Defined here because deleting the format objects needs their complete types, which this file
// includes.
ApplovinAdManager::~ApplovinAdManager() = default;

void ApplovinAdManager::Awake() {
    // A second manager leaves the live one's instance, load flags and mute bits alone.
    if (ApplovinAdManager* live = instance.get(); live && live != this) return;
    instance = this;
    IsBannerLoaded = IsInterstitialLoaded = IsRewardedLoaded = false;
    // The mask is static: a bit left over from an earlier manager would make mute() return without
    // muting.
    AdAudioMute::reset();
}

void ApplovinAdManager::OnEnable() {
    adsNetwork = AdsNetwork::AppLovin;
    Subscribe();
}

void ApplovinAdManager::OnDestroy() {
    Unsubscribe();
}

sdk::Mediation& ApplovinAdManager::sdk() const {
    return world().system<sdk::Mediation>();
}

const AdsNetworkData& ApplovinAdManager::config() {
    // Static, so the returned reference stays valid when there is no AssignAdIds.
    static const AdsNetworkData defaults;
    AssignAdIds* ids = AssignAdIds::Instance();
    return ids ? ids->adsNetwork() : defaults;
}

void ApplovinAdManager::report(std::vector<std::string> parts) {
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, parts);
}

// The parameters are taken by value because they must live in the coroutine while it waits; a
// reference could dangle by the time fn runs.
bh::Sequence ApplovinAdManager::After(double seconds, bool real, std::function<void()> fn) {
    if (real)
        co_await bh::waitRealSeconds(seconds);
    else
        co_await bh::waitSeconds(seconds);
    // A step that throws is logged here and does not carry its exception into the sequence runner.
    try {
        fn();
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] a timed ad step failed: ") + e.what());
    } catch (...) {
        bh::Log::error("[QL] a timed ad step failed");
    }
}

// The returned handle lets the caller cancel the wait, as AL_RewardedImpl does with its retry and
// its watchdog.
bh::SeqHandle ApplovinAdManager::after(double seconds, bool real, std::function<void()> fn) {
    return startSequence(After(seconds, real, std::move(fn)));
}

bool ApplovinAdManager::IsAdsDisabled() const {
    return config().disableAds;
}

void ApplovinAdManager::Initialize() {
    // initializing_ covers the time between asking the SDK and its answer, when isInitialized is
    // still false.
    if (isInitialized || initializing_) return;
    initializing_ = true;
    // A copy, so the ad unit ids and the key below come from one snapshot of the configuration.
    appLovinAdSetting = config().appLovinSettings;
    const AppLovinAdSetting& s = appLovinAdSetting;
    if (!aL_AppOpenImpl) aL_AppOpenImpl = std::make_unique<AL_AppOpenImpl>(*this, s.AppOpenId);
    if (!aL_Banner)
        aL_Banner = std::make_unique<AL_BannerImpl>(*this, s.BannerAdUnitId, s.MaxBannerPosition);
    if (!aL_Interstitial)
        aL_Interstitial = std::make_unique<AL_InterstitialImpl>(*this, s.LovinInter);
    if (!aL_Rewarded) aL_Rewarded = std::make_unique<AL_RewardedImpl>(*this, s.LovinRewarded);
    sdk::Mediation& m = sdk();
    if (!listening_) {
        listening_ = true;
        bh::Ref<ApplovinAdManager> self(this);
        m.OnSdkInitialized.add([self] {
            if (self) self->OnSdkInitialized();
        });
    }
    // The key goes to the SDK only: it is never logged, shown or kept here.
    m.setSdkKey(s.LovinID);
    // Comes last: the formats must exist and the listener must be bound before the SDK can answer,
    // because OnSdkInitialized uses all four pointers.
    m.initialize();
}

void ApplovinAdManager::OnSdkInitialized() {
    if (isInitialized) return;
    bh::Log::debug("MAX SDK Initialized");
    // Set before the formats start, since HasRewardedAd begins a load only when it is true.
    isInitialized = true;
    initializing_ = false;
    // The SDK gets the age flag before the formats ask for their first ads.
    SetAdShowCategory();
    aL_AppOpenImpl->InitializeAppOpenAds();
    aL_Banner->InitializeBannerAds();
    aL_Interstitial->InitializeInterstitialAds();
    aL_Rewarded->InitializeRewardedAds();
    // Ad revenue reaches analytics through the analytics SDK's own impression listener, which
    // our collector client does not have: the revenue forwarder is the only listener.
}

void ApplovinAdManager::SetAdShowCategory() {
    // The answer decides the SDK's flag; the live configuration stays as it was received.
    bool family = config().IsForFamily;
    const int age = bh::PlayerPrefs::GetInt("UserAgePref", 0);
    // A missing or zero age counts as family and 1 as not family; another stored value, such as 2,
    // keeps the configuration's IsForFamily.
    if (!bh::PlayerPrefs::HasKey("UserAgePref") || age == 0)
        family = true;
    else if (age == 1)
        family = false;
    IsForFamily = family;
    bh::Log::debug(std::string("IsForFamily_Applovin_") + (family ? "True" : "False"));
    sdk().setIsAgeRestrictedUser(family);
}

// The event carries the network it is meant for, and a request for another one is ignored here.
void ApplovinAdManager::OnShowBanner(AdsNetwork n) {
    if (n == AdsNetwork::AppLovin && aL_Banner) aL_Banner->ShowBanner();
}

void ApplovinAdManager::OnHideBanner(AdsNetwork n) {
    if (n == AdsNetwork::AppLovin && aL_Banner) aL_Banner->HideBanner();
}

void ApplovinAdManager::OnShowInterstitial(AdsNetwork n) {
    if (n == AdsNetwork::AppLovin && aL_Interstitial) aL_Interstitial->ShowInterstitialAd();
}

void ApplovinAdManager::OnReloadInterstitialAd(AdsNetwork n) {
    // Called for its side effect, the load it starts when no ad is ready; the result is not used.
    if (n == AdsNetwork::AppLovin && aL_Interstitial) aL_Interstitial->HasInterstitalAd();
}

void ApplovinAdManager::OnShowRewardedAd(AdsNetwork n, RewardCallback callback) {
    // The callback is left uncalled, since another network's request is not this manager's to
    // answer.
    if (n != AdsNetwork::AppLovin) return;
    if (!aL_Rewarded) {
        // Never initialised: the request still gets its one answer.
        if (callback) callback(false);
        return;
    }
    aL_Rewarded->ShowRewardedAd(std::move(callback));
}

void ApplovinAdManager::OnReloadRewardedAd(AdsNetwork n) {
    if (n == AdsNetwork::AppLovin && aL_Rewarded) aL_Rewarded->HasRewardedAd();
}

bool ApplovinAdManager::ShowAppOpenAd() {
    // Also false before Initialize has made the app-open object.
    return aL_AppOpenImpl && aL_AppOpenImpl->ShowAdIfReady();
}

void ApplovinAdManager::Show_DebugPanel() {
    if (!world().system<QL::PublisherOptions>().developerBuild) {
        bh::Log::warning("[QL] the mediation debugger is only in a developer build");
        return;
    }
    sdk().showMediationDebugger();
    bh::Log::debug("Show_DebugPanel");
}

BH_REGISTER_COMPONENT_BASE(ApplovinAdManager, AdsManagerBase) {
    type.field("isInitialized", &ApplovinAdManager::isInitialized);
}
