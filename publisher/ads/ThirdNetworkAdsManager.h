#pragma once
// The manager of the third network that nothing implements: the base's shape, no handler of
// its own, never subscribed.
#include "publisher/ads/AdsManagerBase.h"

class ThirdNetworkAdsManager : public AdsManagerBase {
    BH_COMPONENT(ThirdNetworkAdsManager)
};
