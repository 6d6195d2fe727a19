#pragma once
#include "engine/core/Component.h"

/// The construction site controller. Its behaviour comes with house construction.
class HouseConstructionManager : public bh::Component {
    BH_COMPONENT(HouseConstructionManager)
};
