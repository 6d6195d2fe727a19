#pragma once
#include "engine/core/Component.h"

/// The garbage bin station. Its behaviour comes with the bonus and garbage stations.
class GarbageSystem : public bh::Component {
    BH_COMPONENT(GarbageSystem)
};
