#pragma once
// The ads facade that gameplay and the publisher layer call: four requests (interstitial,
// rewarded with its answer, banner, app-open) under the placement rules: the minimum time
// between full-screen ads, the network's execution-order pass, the ping threshold for rewarded
// ads and the configuration's switches. Every request is reported to analytics, then handed to
// the AppLovin manager (through the event hub or its format objects).
//
// Every rewarded request gets exactly one answer: "no" when nothing can be shown, while another
// request waits, or when its ad does not answer in time; "yes" only from a completed view (or
// from the configuration's disableAds, which grants rewards without ads).
#include <functional>
#include <string>

#include "game/core/QL_Singleton.h"
#include "publisher/ads/QuilloryAdsAPI_Core.h"

class QuilloryAdsAPI : public QL::Singleton<QuilloryAdsAPI> {
    BH_COMPONENT(QuilloryAdsAPI)
  public:
    static inline std::string identifier = "ad";
    /// Stores and returns "ad_0.7.1:".
    static const std::string& Identifier() {
        identifier = "ad_0.7.1:";
        return identifier;
    }

    bool isMinTimePassedToShowAd = true;
    float timeElaped = 0;
    bool FirstLaunchBool = false;

    void Start() override;
    void Update() override;

    void ShowInterstitialAd();
    void ShowRewardedAd(RewardCallback callback);
    void ShowBannarAd();
    void HideBannarAd();
    /// True when an app-open ad was shown.
    bool ShowAppOpenAd();
    bool ShowAppOpenAd_FirstLaunch();
    /// Starts a new wait of DelayBTWTwoInterstitials seconds.
    void SetTimerAtRewardedShow();
    void SetFirstLaunchBool(bool value);

    /// The live facade, or null (Instance() makes one).
    static QuilloryAdsAPI* current() { return live(); }
    /// Runs `show` after the 2-second ad loading panel (the persistent overlay's, or the last
    /// one awake; without one, after the same wait on the facade).
    static void ShowLoadingPanel(std::function<void()> show);

    int appOpenRequests() const { return appOpenRequests_; }
    int rewardedRequests() const { return rewardedRequests_; }
    int interstitialRequests() const { return interstitialRequests_; }

  private:
    bool AppOpen(bool checkMinTime, bool reportNotEnabled);
    bh::Sequence WaitThen(std::function<void()> show);
    int appOpenRequests_ = 0;
    int rewardedRequests_ = 0;
    int interstitialRequests_ = 0;
};
