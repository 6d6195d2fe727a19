/*
 * Connects a network manager's virtual operations to the facade's static events and takes them off
 * again. Subscribe stores an event number beside the token that Add returned, and Unsubscribe uses
 * the number to find the event the token belongs to. A non-empty tokens_ is what counts as
 * subscribed, so repeated calls of either do no harm.
 */
#include "publisher/ads/AdsManagerBase.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "publisher/ads/AssignAdIds.h"

void AdsManagerBase::Subscribe() {
    // A second round of handlers would run an operation twice for one request.
    if (subscribed()) return;
    // The events are static and can outlive this manager, so the handlers hold a Ref and do
    // nothing once it is null.
    bh::Ref<AdsManagerBase> self(this);
    using Core = QuilloryAdsAPI_Core;
    tokens_.push_back({0, AssignAdIds::InitializeAds.Add([self](AdsNetwork n) {
                           if (self) self->OnInitialize(n);
                       })});
    tokens_.push_back({1, Core::ShowBannerEvent.Add([self](AdsNetwork n) {
                           if (self) self->OnShowBanner(n);
                       })});
    tokens_.push_back({2, Core::HideBannerEvent.Add([self](AdsNetwork n) {
                           if (self) self->OnHideBanner(n);
                       })});
    tokens_.push_back({3, Core::ShowInterstitialEvent.Add([self](AdsNetwork n) {
                           if (self) self->OnShowInterstitial(n);
                       })});
    tokens_.push_back({4, Core::ReLoadInterstitialAd.Add([self](AdsNetwork n) {
                           if (self) self->OnReloadInterstitialAd(n);
                       })});
    tokens_.push_back(
        {5, Core::ShowRewardedInterstitialEvent.Add([self](AdsNetwork n, RewardCallback cb) {
             if (self) self->OnShowRewardedInterstitial(n, std::move(cb));
         })});
    tokens_.push_back({6, Core::ShowRewardedVideoEvent.Add([self](AdsNetwork n, RewardCallback cb) {
                           if (self) self->OnShowRewardedAd(n, std::move(cb));
                       })});
    tokens_.push_back({7, Core::ReLoadRewardedAd.Add([self](AdsNetwork n) {
                           if (self) self->OnReloadRewardedAd(n);
                       })});
    bh::Log::debug("Subscribe");
}

void AdsManagerBase::Unsubscribe() {
    using Core = QuilloryAdsAPI_Core;
    // The numbers 0 to 7 must match those in Subscribe. A new event needs a case here too, or its
    // handler stays bound after its token is dropped.
    for (const Token& t : tokens_) {
        switch (t.event) {
            case 0:
                AssignAdIds::InitializeAds.Remove(t.token);
                break;
            case 1:
                Core::ShowBannerEvent.Remove(t.token);
                break;
            case 2:
                Core::HideBannerEvent.Remove(t.token);
                break;
            case 3:
                Core::ShowInterstitialEvent.Remove(t.token);
                break;
            case 4:
                Core::ReLoadInterstitialAd.Remove(t.token);
                break;
            case 5:
                Core::ShowRewardedInterstitialEvent.Remove(t.token);
                break;
            case 6:
                Core::ShowRewardedVideoEvent.Remove(t.token);
                break;
            case 7:
                Core::ReLoadRewardedAd.Remove(t.token);
                break;
        }
    }
    // Lets Subscribe bind again, and leaves the destructor nothing to remove after OnDisable.
    tokens_.clear();
}

BH_REGISTER_COMPONENT(AdsManagerBase) {
    type.field("adsNetwork", &AdsManagerBase::adsNetwork);
}
