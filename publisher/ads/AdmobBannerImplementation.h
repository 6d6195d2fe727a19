#pragma once
// An AdMob format of the network's shell: no fields and no behaviour until AdMob is added.
#include "engine/core/Component.h"

class AdmobBannerImplementation : public bh::Component {
    BH_COMPONENT(AdmobBannerImplementation)
};
