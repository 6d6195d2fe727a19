/*
 * Builds an animation entry whose parameter name follows from its kind; kinds other than IsWalking
 * are named "Idle".
 */
#include "game/player/AnimationBase.h"

#include "engine/data/Register.h"

AnimationBase::AnimationBase(AnimationType type) : animationType(type) {
    PrameterName = type == AnimationType::IsWalking ? "IsWalking" : "Idle";
}

BH_REGISTER_RECORD(AnimationBase) {
    type.field("animationType", &AnimationBase::animationType);
    type.field("PrameterName", &AnimationBase::PrameterName);
}
