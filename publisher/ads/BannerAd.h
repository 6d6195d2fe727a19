#pragma once
// A leftover ad component with no fields and no behaviour of its own.
#include "engine/core/Component.h"

class BannerAd : public bh::Component {
    BH_COMPONENT(BannerAd)
};
