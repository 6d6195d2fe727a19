#pragma once
// The AppLovin rewarded ad: one ad unit, loads with back-off (one load in flight), shows after
// the 2-second loading panel with the game's audio muted, and turns the SDK's notifications into
// exactly one answer per request: true only when the ad was watched to its end. A request made
// while another waits is answered "no" at once; a request whose ad never answers is answered
// "no" after kAnswerTimeoutSeconds.
#include <string>

#include "engine/seq/Sequence.h"
#include "publisher/ads/QuilloryAdsAPI_Core.h"

class ApplovinAdManager;

class AL_RewardedImpl {
  public:
    static constexpr const char* AdIdentitifire = "ad:max:";
    /// Real seconds from a request to its answer at the latest.
    static constexpr double kAnswerTimeoutSeconds = 90;

    AL_RewardedImpl(ApplovinAdManager& manager, std::string adUnitId);

    std::string adUnitId;
    std::string NetworkType;
    RewardCallback OnRewarded;
    int rewardedRetryAttempt = 0;

    void InitializeRewardedAds();
    void LoadRewardedAd();
    bool HasRewardedAd();
    void ShowRewardedAd(RewardCallback callback);
    void Show();
    /// Answers the waiting request (if any) and forgets it.
    void SendRewardStatus(bool value);

    bool waiting() const { return static_cast<bool>(OnRewarded); }
    bool loading() const { return loading_; }
    bool retryPending() const { return retry_.isRunning(); }
    double lastRetryDelay() const { return lastDelay_; }
    bool adUp() const { return adUp_; }
    std::string lastError;
    int answers = 0, timeouts = 0, refusedWhileWaiting = 0;

  private:
    void OnLoaded();
    void OnLoadFailed(const std::string& error);
    void OnDisplayed();
    void OnClicked();
    void OnRevenuePaid();
    void OnReceivedReward();
    void OnHidden();
    void OnDisplayFailed(const std::string& error);
    void TimedOut();

    ApplovinAdManager& manager_;
    bool registered_ = false;
    bool loading_ = false;
    bool adUp_ = false;  // the ad of the waiting request is (or is being put) on screen
    double lastDelay_ = 0;
    bh::SeqHandle retry_;
    bh::SeqHandle watchdog_;
};
