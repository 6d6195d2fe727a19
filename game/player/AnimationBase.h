#pragma once
// One animation of a character's handler: its kind and the animator parameter of that name.
#include <string>

#include "game/core/Enums.h"

class AnimationBase {
  public:
    AnimationType animationType = AnimationType::Idle;
    std::string PrameterName = "Idle";  ///< the name of animationType

    AnimationBase() = default;
    explicit AnimationBase(AnimationType type);
};
