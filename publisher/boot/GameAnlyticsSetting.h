#pragma once
// Analytics settings (part of AdsNetworkData). The keys are secrets: they are never logged,
// shown or written anywhere but the configuration's own local copy.
#include <string>

struct GameAnlyticsSetting {
    bool IsGameAnalyticsEnable = false;
    std::string GA_GameKey_Android;
    std::string GA_SecretKey_Android;
    std::string GA_SecretKey_IOS;
    std::string GA_GameKey_IOS;
};
