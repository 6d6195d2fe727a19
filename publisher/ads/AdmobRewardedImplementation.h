#pragma once
// The AdMob rewarded format of the network's shell: it only keeps its ad unit id.
#include <string>

#include "engine/core/Component.h"

class AdmobRewardedImplementation : public bh::Component {
    BH_COMPONENT(AdmobRewardedImplementation)
  public:
    std::string adUnitId;
    std::string ad_identifier = "rwd_";

    void _AdmobRewardedImplementation(const std::string& AdID) { adUnitId = AdID; }
};
