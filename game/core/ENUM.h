#pragma once
#include "engine/core/Component.h"

/// Empty marker component.
class ENUM : public bh::Component {
    BH_COMPONENT(ENUM)
};

/// Empty plain class.
class ENUMS {};
