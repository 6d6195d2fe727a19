#pragma once
// The AppLovin interstitial: one ad unit, loads with back-off (one load in flight), shows with
// the game's audio muted, and reports every step.
#include <string>

#include "engine/seq/Sequence.h"

class ApplovinAdManager;

class AL_InterstitialImpl {
  public:
    static constexpr const char* Identitifire = "inter";
    /// Real seconds after a show by which the ad must have gone; past it the game takes its audio
    /// back (a hung ad).
    static constexpr double kShowTimeoutSeconds = 90;

    AL_InterstitialImpl(ApplovinAdManager& manager, std::string adUnitId);

    std::string adUnitId;
    int interstitialRetryAttempt = 0;

    void InitializeInterstitialAds();
    void LoadInterstitialAd();
    /// Whether an ad is ready; starts a load when none is and none is on its way.
    bool HasInterstitalAd();
    void ShowInterstitialAd();

    bool loading() const { return loading_; }
    bool retryPending() const { return retry_.isRunning(); }
    double lastRetryDelay() const { return lastDelay_; }
    bool adUp() const { return adUp_; }
    std::string lastError;

  private:
    void OnLoaded();
    void OnLoadFailed(const std::string& error);
    void OnDisplayed();
    void OnClicked();
    void OnHidden();
    void OnDisplayFailed(const std::string& error);
    void OnRevenuePaid();
    void AdGone();

    ApplovinAdManager& manager_;
    bool registered_ = false;
    bool loading_ = false;
    bool adUp_ = false;
    double lastDelay_ = 0;
    bh::SeqHandle retry_;
    bh::SeqHandle watchdog_;
};
