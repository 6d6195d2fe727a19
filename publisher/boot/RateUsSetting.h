#pragma once
// Store ids of this game and the rate-us timing (part of AdsNetworkData).
#include <cstdint>
#include <string>

struct RateUsSetting {
    std::string iosAppID;
    std::string googlePlayBundleID;
    int32_t FirstShowLevel = 3;   ///< level index of the first rate-us prompt
    int32_t PostPonedLevels = 3;  ///< levels between two prompts
};
