#pragma once
#include "engine/core/Component.h"

/// The first level's guide. Its steps come with the tutorial.
class Tutorial_Manager : public bh::Component {
    BH_COMPONENT(Tutorial_Manager)
public:
    static Tutorial_Manager* Instance();
    /// Re-evaluates the current tutorial step from its saved flags.
    virtual void Initilize_Tutorial() { ++initialiseCount; }
    int initialiseCount = 0;
};
