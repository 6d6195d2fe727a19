#pragma once
// One promoted game of the catalogue: its store link and id, its pictures and videos, and the
// counters of the picture and video to show next.
#include <string>
#include <vector>

#include "publisher/inhouse/InHouseEnums.h"

struct InHouseSingleData {
    AdUsageStatus adUsageStatus = AdUsageStatus::Free;  ///< not read
    InHouseAdPriority inHouseAdPriority = InHouseAdPriority::Image;
    IH_AdType iH_AdType = IH_AdType::Image;  ///< not read
    std::string gameName;
    /// The promoted game's store id; an analytics part.
    std::string bundleId;
    std::string ios_ApId;  ///< not read
    /// The store link the card's button opens (only a store link of the usual form is opened).
    std::string gameURL;
    std::string url_IOS;  ///< not read
    std::vector<std::string> iconURLs;
    int iconCounter = 0;
    std::vector<std::string> videoURLs;
    int videoCounter = 0;

    /// Next picture (or video), back to the first after the last.
    void SetIconCounter();
    void SetVideoCounter();
};
