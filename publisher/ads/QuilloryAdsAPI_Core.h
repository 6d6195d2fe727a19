#pragma once
// The ads facade's event hub: the network managers subscribe to these events (AdsManagerBase::
// Subscribe) and the facade raises them. Each raise returns whether anyone was subscribed, so a
// rewarded request that reaches no manager is still answered (with "no") by the facade.
#include <functional>

#include "engine/core/Component.h"
#include "publisher/ads/AdsEnums.h"
#include "publisher/boot/Action.h"

/// The answer to a rewarded request: true = grant the reward.
using RewardCallback = std::function<void(bool)>;

class QuilloryAdsAPI_Core : public bh::Component {
    BH_COMPONENT(QuilloryAdsAPI_Core)
  public:
    static inline QL::Action<AdsNetwork> ShowBannerEvent{"ShowBannerEvent"};
    static inline QL::Action<AdsNetwork> HideBannerEvent{"HideBannerEvent"};
    static inline QL::Action<AdsNetwork> ShowInterstitialEvent{"ShowInterstitialEvent"};
    static inline QL::Action<AdsNetwork> ReLoadInterstitialAd{"ReLoadInterstitialAd"};
    static inline QL::Action<AdsNetwork> ReLoadRewardedAd{"ReLoadRewardedAd"};
    static inline QL::Action<AdsNetwork, RewardCallback> ShowRewardedInterstitialEvent{
        "ShowRewardedInterstitialEvent"};
    static inline QL::Action<AdsNetwork, RewardCallback> ShowRewardedVideoEvent{
        "ShowRewardedVideoEvent"};
    static inline QL::Action<> HideAllBanner{"HideAllBanner"};
    static inline QL::Action<> StopAllAds{"StopAllAds"};

    static bool OnShowBannerEvent(AdsNetwork network);
    static bool OnHideBannerEvent(AdsNetwork network);
    static bool OnShowInterstitialEvent(AdsNetwork network);
    static bool OnReloadInterstitialAd(AdsNetwork network);
    static bool OnReloadRewardedAd(AdsNetwork network);
    static bool OnShowRewardedInterstitialEvent(AdsNetwork network, RewardCallback callback);
    static bool OnShowRewardedVideoEvent(AdsNetwork network, RewardCallback callback);
    static bool OnStopAllAds();
    /// Raises HideBannerEvent with AppLovin, only when AppLovin is enabled in the configuration.
    static bool OnHideAllBanner();
};
