#pragma once
// The AppLovin MAX manager: initialises the mediation SDK (on this platform our stand-in,
// sdk::Mediation) with the configured SDK key, sets the age-restricted-user flag from the
// player's age answer, and drives the four format objects that load, retry, show and report ads.
// It is the only network wired to shows; the facade reaches it through the hub and through its
// format objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/seq/Sequence.h"
#include "publisher/ads/AdsManagerBase.h"
#include "publisher/boot/Action.h"
#include "publisher/boot/AppLovinAdSetting.h"

struct AdsNetworkData;
class AL_AppOpenImpl;
class AL_BannerImpl;
class AL_InterstitialImpl;
class AL_RewardedImpl;

namespace sdk {
class Mediation;
}

class ApplovinAdManager : public AdsManagerBase {
    BH_COMPONENT(ApplovinAdManager)
  public:
    ApplovinAdManager();
    ~ApplovinAdManager() override;

    AppLovinAdSetting appLovinAdSetting;
    static constexpr const char* Identitifire = "ad:max:";
    static inline std::string NetworkType = "applovin:";
    static inline bh::Ref<ApplovinAdManager> instance;
    static inline QL::Action<> OnAppOpenAddFinishLoading{"OnAppOpenAddFinishLoading"};
    /// The formats' load flags, for reading (the facade asks the formats themselves).
    static inline bool IsBannerLoaded = false;
    static inline bool IsInterstitialLoaded = false;
    static inline bool IsRewardedLoaded = false;

    std::unique_ptr<AL_AppOpenImpl> aL_AppOpenImpl;
    std::unique_ptr<AL_BannerImpl> aL_Banner;
    std::unique_ptr<AL_InterstitialImpl> aL_Interstitial;
    std::unique_ptr<AL_RewardedImpl> aL_Rewarded;
    bool isInitialized = false;
    /// The age-restricted-user flag given to the SDK: the configuration's IsForFamily, replaced
    /// by the player's age answer ("UserAgePref" unset or 0: restricted; 1: not).
    bool IsForFamily = false;

    AL_InterstitialImpl* get_Interstitial() const { return aL_Interstitial.get(); }
    AL_RewardedImpl* get_Rewarded() const { return aL_Rewarded.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    /// Once per run; a call while the SDK is still starting does nothing.
    void Initialize();
    bool initializing() const { return initializing_; }
    void SetAdShowCategory();

    void OnShowBanner(AdsNetwork network) override;
    void OnHideBanner(AdsNetwork network) override;
    void OnShowInterstitial(AdsNetwork network) override;
    void OnReloadInterstitialAd(AdsNetwork network) override;
    void OnShowRewardedAd(AdsNetwork network, RewardCallback callback) override;
    void OnReloadRewardedAd(AdsNetwork network) override;

    bool IsAdsDisabled() const;
    /// Shows an app-open ad if one is ready; true when one was shown.
    bool ShowAppOpenAd();
    /// Opens the SDK's mediation debugger: only in a developer build.
    void Show_DebugPanel();

    // What the format objects share.
    sdk::Mediation& sdk() const;
    /// The live configuration (defaults when there is no AssignAdIds).
    static const AdsNetworkData& config();
    /// An Ads analytics report of these parts.
    static void report(std::vector<std::string> parts);
    /// Runs `fn` after `seconds` (game time, or real time with `real`), unless stopped first or
    /// the manager goes; an exception from `fn` is logged.
    bh::SeqHandle after(double seconds, bool real, std::function<void()> fn);

  private:
    bh::Sequence After(double seconds, bool real, std::function<void()> fn);
    void OnSdkInitialized();
    bool initializing_ = false;
    bool listening_ = false;
};
