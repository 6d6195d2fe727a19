/*
 * Gives the analytics types their text names, once for event text and once for the enum
 * registration. Both lists spell the same names, so a new type has to go into both.
 */
#include "publisher/analytics/AdInfo.h"

#include "engine/data/Register.h"
#include "publisher/analytics/AnalyticsType.h"

std::string_view analyticsTypeName(AnalyticsType type) {
    switch (type) {
        case AnalyticsType::Extras:
            return "Extras";
        case AnalyticsType::GameData:
            return "GameData";
        case AnalyticsType::Ads:
            return "Ads";
        case AnalyticsType::Firebase:
            return "Firebase";
        case AnalyticsType::InHouseAds:
            return "InHouseAds";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "Extras";
}

BH_REGISTER_ENUM(AnalyticsType,
                 {{"Extras", 0}, {"GameData", 1}, {"Ads", 2}, {"Firebase", 3}, {"InHouseAds", 4}});

BH_REGISTER_COMPONENT(AdInfo) {}
