#pragma once
#include "engine/core/Component.h"

/// Marks the real object a gather-able copy stands for.
class GatherAble_ActualObjs : public bh::Component {
    BH_COMPONENT(GatherAble_ActualObjs)
};
