#pragma once
// Drives an animated character's animator: the speed the walk blends on goes to "Verticle".
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/Enums.h"
#include "game/player/AnimationBase.h"

class AnimationHandler : public bh::Component {
    BH_COMPONENT(AnimationHandler)
  public:
    bh::Ref<bh::Animator> animator;
    AnimationType lastAnimationstate = AnimationType::Idle;  ///< not read
    std::vector<AnimationBase> animationBases;

    AnimationHandler();

    /// Sets the animator's float "Verticle".
    void UpdateAnimationState(float Verticle_Speed);

  private:
    bool warned_ = false;
};
