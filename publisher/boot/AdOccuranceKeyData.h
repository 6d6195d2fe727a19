#pragma once
// The remote configuration's ad-occurrence keys (part of AdsNetworkData).
#include <string>
#include <vector>

struct AdOccuranceKeyData {
    std::vector<std::string> adOccuranceKeys;

    // Key names that placements may look for; not part of the document.
    static constexpr const char* SkipAd_LvlComplete = "SkipAd_LvlComplete";
    static constexpr const char* SkipAd_LvlFail = "SkipAd_LvlFail";
};
