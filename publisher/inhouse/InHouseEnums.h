#pragma once
// The cross-promotion catalogue's enumerations (32-bit integers in the document).
// InHouseAdPriority (Image 0, Video 1, Random 2) is the configuration's, publisher/boot.
#include <cstdint>

#include "publisher/boot/AdsNetworkData.h"

enum class AdUsageStatus : int32_t { Free = 0, Occupied = 1 };
enum class IH_AdType : int32_t { Image = 0, Video = 1 };
