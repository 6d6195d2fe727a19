#pragma once
// The base of the ad network managers: the network it serves and the operations the facade's
// event hub (QuilloryAdsAPI_Core) reaches through Subscribe(). Each manager keeps its own static
// instance, so two networks' managers live side by side.
#include <vector>

#include "engine/core/Component.h"
#include "publisher/ads/AdsEnums.h"
#include "publisher/ads/QuilloryAdsAPI_Core.h"

class AdsManagerBase : public bh::Component {
    BH_COMPONENT(AdsManagerBase)
  public:
    AdsNetwork adsNetwork = AdsNetwork::None;

    virtual void OnInitialize(AdsNetwork) {}
    virtual void OnShowBanner(AdsNetwork) {}
    virtual void OnHideBanner(AdsNetwork) {}
    virtual void OnShowInterstitial(AdsNetwork) {}
    virtual void OnReloadInterstitialAd(AdsNetwork) {}
    virtual void OnShowRewardedInterstitial(AdsNetwork, RewardCallback) {}
    virtual void OnShowRewardedAd(AdsNetwork, RewardCallback) {}
    virtual void OnReloadRewardedAd(AdsNetwork) {}

    bool IsValidNetwork(AdsNetwork network) const { return network == adsNetwork; }
    /// Binds the operations above to the hub's events (once; again after Unsubscribe).
    void Subscribe();
    /// Unbinds them: a manager that is disabled or gone no longer takes requests, so the facade
    /// sees that nobody took a rewarded request and answers it itself.
    void Unsubscribe();
    bool subscribed() const { return !tokens_.empty(); }

    void OnDisable() override { Unsubscribe(); }
    ~AdsManagerBase() override { Unsubscribe(); }

  private:
    struct Token {
        int event;
        int token;
    };
    std::vector<Token> tokens_;
};
