#pragma once
// The AppLovin banner: created once at the configured position; a show asked before it has
// loaded is kept and done when it loads (and asks for a new load when the last one failed).
#include <string>

#include "sdk/mediation/MediationTypes.h"

class ApplovinAdManager;

class AL_BannerImpl {
  public:
    AL_BannerImpl(ApplovinAdManager& manager, std::string adUnitId, int position);

    std::string adUnitId;
    sdk::BannerPosition bannerPosition = sdk::BannerPosition::BottomCenter;
    int interstitialRetryAttempt = 0;
    bool isBannerShowing = false;
    bool IsBannerLoaded = false;

    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ToggleBannerVisibility();

    bool created() const { return created_; }
    bool wantsShown() const { return wantShown_; }
    std::string lastError;

  private:
    void OnLoaded();
    void OnLoadFailed(const std::string& error);

    ApplovinAdManager& manager_;
    bool registered_ = false;
    bool created_ = false;
    bool wantShown_ = false;
};
