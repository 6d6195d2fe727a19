/*
 * Gives AdsNetwork its text form and registers the names and numbers of the three enumerations
 * with the engine.
 */
#include "publisher/ads/AdsEnums.h"

#include "engine/data/Register.h"

const char* toString(AdsNetwork network) {
    switch (network) {
        case AdsNetwork::None:
            return "None";
        case AdsNetwork::PriorityOrder:
            return "PriorityOrder";
        case AdsNetwork::Admob:
            return "Admob";
        case AdsNetwork::ThirdNetwork:
            return "ThirdNetwork";
        case AdsNetwork::AppLovin:
            return "AppLovin";
    }
    // Reached only by a number outside the enumeration, such as 7 cast to AdsNetwork.
    return "None";
}

// The pairs repeat the header's values by hand, so both must change together.
BH_REGISTER_ENUM(
    AdsNetwork,
    {{"None", 0}, {"PriorityOrder", 1}, {"Admob", 2}, {"ThirdNetwork", 3}, {"AppLovin", 4}});
BH_REGISTER_ENUM(AdType, {{"banner", 0}, {"app_open", 1}, {"rewarded", 2}, {"interstital", 3}});
BH_REGISTER_ENUM(BannerType, {{"Simple_Banner", 1}, {"Smart_Banner", 2}, {"IABBanner", 3}});
