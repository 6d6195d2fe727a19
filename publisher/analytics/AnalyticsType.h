#pragma once
// The first part of a custom analytics event. Only Ads and InHouseAds are reported.
#include <string_view>

enum class AnalyticsType { Extras = 0, GameData = 1, Ads = 2, Firebase = 3, InHouseAds = 4 };

/// The enumerator's name, as it appears in event names ("Ads").
std::string_view analyticsTypeName(AnalyticsType type);
