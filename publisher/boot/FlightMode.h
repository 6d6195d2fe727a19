#pragma once
// Internet-check settings (part of AdsNetworkData).
#include <cstdint>

struct FlightMode {
    bool UseInternetPrompt = true;
    int32_t DelayBetweenInternetCheck = 15;  ///< seconds
};
