#pragma once
// The ad layer's enumerations (32-bit, with these values). The facade always addresses AppLovin;
// AdType and BannerType are defined for the networks' records and read by nothing.
#include <cstdint>

enum class AdsNetwork : int32_t {
    None = 0,
    PriorityOrder = 1,
    Admob = 2,
    ThirdNetwork = 3,
    AppLovin = 4
};
enum class AdType : int32_t { banner = 0, app_open = 1, rewarded = 2, interstital = 3 };
enum class BannerType : int32_t { Simple_Banner = 1, Smart_Banner = 2, IABBanner = 3 };

/// "AppLovin", "Admob", ...
const char* toString(AdsNetwork network);
