#pragma once
// AdMob network settings (part of AdsNetworkData): the application id and ad unit ids.
#include <cstdint>
#include <string>
#include <vector>

struct AdmobAdSetting {
    bool ReadFromServer = false;
    bool IsAdmobAdsEnable = false;
    bool wantToShowAppOpen = false;
    int32_t executionOrder = 0;
    int32_t maxFillRateINTER = 0;
    int32_t maxFailRateINTER = 0;
    std::string admobAppID;
    std::string admobBanner;
    std::string admobDefulatInterstial;
    std::string admobAppOpen;
    std::string admobRewardedInterstial;
    std::string admobNative;
    std::string defualtAdmobRewarded;
    std::vector<std::string> admobInterstial_ECPM_order;
    std::vector<std::string> admobRewarded_ECPM_order;
};
