#pragma once
#include "engine/core/Component.h"

/// The level-completion pad. Its behaviour comes with level completion.
class LevelComplete_System : public bh::Component {
    BH_COMPONENT(LevelComplete_System)
};
