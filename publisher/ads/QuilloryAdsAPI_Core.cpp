/*
 * Turns each ad request into a raise of the matching static event, all through one helper. The
 * result tells whether somebody was listening, not whether an ad appeared, so a caller can't take
 * true as proof of a show.
 */
#include "publisher/ads/QuilloryAdsAPI_Core.h"

#include "engine/data/Register.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/boot/AdsNetworkData.h"

namespace {
template <class Event, class... Args>
bool raise(const Event& e, Args&&... args) {
    // With no subscriber the arguments are not forwarded: a rewarded callback is then dropped
    // uncalled, so the caller needs its own copy to answer the request.
    if (!e.HasSubscribers()) return false;
    e.Invoke(std::forward<Args>(args)...);
    return true;
}
}  // namespace

bool QuilloryAdsAPI_Core::OnShowBannerEvent(AdsNetwork n) {
    return raise(ShowBannerEvent, n);
}
bool QuilloryAdsAPI_Core::OnHideBannerEvent(AdsNetwork n) {
    return raise(HideBannerEvent, n);
}
bool QuilloryAdsAPI_Core::OnShowInterstitialEvent(AdsNetwork n) {
    return raise(ShowInterstitialEvent, n);
}
bool QuilloryAdsAPI_Core::OnReloadInterstitialAd(AdsNetwork n) {
    return raise(ReLoadInterstitialAd, n);
}
bool QuilloryAdsAPI_Core::OnReloadRewardedAd(AdsNetwork n) {
    return raise(ReLoadRewardedAd, n);
}
bool QuilloryAdsAPI_Core::OnShowRewardedInterstitialEvent(AdsNetwork n, RewardCallback cb) {
    return raise(ShowRewardedInterstitialEvent, n, std::move(cb));
}
bool QuilloryAdsAPI_Core::OnShowRewardedVideoEvent(AdsNetwork n, RewardCallback cb) {
    return raise(ShowRewardedVideoEvent, n, std::move(cb));
}
bool QuilloryAdsAPI_Core::OnStopAllAds() {
    return raise(StopAllAds);
}
bool QuilloryAdsAPI_Core::OnHideAllBanner() {
    // False here has three causes: no ids instance, AppLovin switched off, or no subscriber to the
    // hide event.
    AssignAdIds* ids = AssignAdIds::Instance();
    if (!ids || !ids->adsNetwork().appLovinSettings.IsAppLovinAdsEnable) return false;
    return OnHideBannerEvent(AdsNetwork::AppLovin);
}

BH_REGISTER_COMPONENT(QuilloryAdsAPI_Core) {}
