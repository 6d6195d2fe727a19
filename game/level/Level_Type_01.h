#pragma once
#include "engine/core/Component.h"

/// Marker of the first level type; no behaviour.
class Level_Type_01 : public bh::Component {
    BH_COMPONENT(Level_Type_01)
};
