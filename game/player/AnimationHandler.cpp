/*
 * Passes a character's speed to its animator and lists the idle and walking animations as default
 * entries, which level data may replace through the registered fields.
 */
#include "game/player/AnimationHandler.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"

AnimationHandler::AnimationHandler() {
    animationBases.emplace_back(AnimationType::Idle);
    animationBases.emplace_back(AnimationType::IsWalking);
}

void AnimationHandler::UpdateAnimationState(float Verticle_Speed) {
    if (bh::Animator* a = animator.get()) {
        a->SetFloat("Verticle", Verticle_Speed);
    } else if (!warned_) {
        // Level data without an animator: the character just is not animated.
        warned_ = true;
        bh::Log::warning("AnimationHandler on '" + object().name + "' has no animator");
    }
}

BH_REGISTER_COMPONENT(AnimationHandler) {
    type.field("animator", &AnimationHandler::animator);
    type.field("lastAnimationstate", &AnimationHandler::lastAnimationstate);
    type.field("animationBases", &AnimationHandler::animationBases);
}
