#pragma once
// AppLovin MAX settings (part of AdsNetworkData): the SDK key and ad unit ids.
#include <cstdint>
#include <string>

struct AppLovinAdSetting {
    bool ReadFromServer = false;
    bool IsAppLovinAdsEnable = false;
    bool wantToShowAppOpen = false;
    int32_t executionOrder = 0;  ///< the pass (0 to 2) in which AppLovin is tried
    /// TopLeft 0, TopCenter 1, TopRight 2, Centered 3, CenterLeft 4, CenterRight 5,
    /// BottomLeft 6, BottomCenter 7, BottomRight 8.
    int32_t MaxBannerPosition = 0;
    std::string LovinID;  ///< the SDK key
    std::string AppOpenId;
    std::string BannerAdUnitId;
    std::string LovinInter;
    std::string LovinRewarded;
};
