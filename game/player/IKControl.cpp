/*
 * Pins the model's hands to target objects by writing weights and goals to the animator on every
 * LateUpdate, so moving targets are followed.
 */
#include "game/player/IKControl.h"

#include "engine/data/Register.h"

void IKControl::Start() {
    // An animator set in the level data wins over the one on this object.
    if (!animator) animator = getComponent<bh::Animator>();
}

void IKControl::OnAnimatorIK() {
    bh::Animator* a = animator.get();
    if (!a) return;
    using G = bh::AvatarIKGoal;
    // Three cases: inactive sets the weights to 0, releasing the hand; active with a target sets
    // them to 1 and writes the goal; active without a target leaves that hand's weights as they
    // were.
    auto hand = [&](G goal, bh::Object* target) {
        float w = ikActive && target ? 1.0f : 0.0f;
        if (!ikActive || target) {
            a->SetIKPositionWeight(goal, w);
            a->SetIKRotationWeight(goal, w);
        }
        if (ikActive && target) {
            a->SetIKPosition(goal, target->position());
            a->SetIKRotation(goal, target->rotation());
        }
    };
    hand(G::RightHand, rightHandObj.get());
    hand(G::LeftHand, leftHandObj.get());
}

BH_REGISTER_COMPONENT(IKControl) {
    type.field("IsRight", &IKControl::IsRight);
    type.field("UseInEditMode", &IKControl::UseInEditMode);
    type.field("animator", &IKControl::animator);
    type.field("ikActive", &IKControl::ikActive);
    type.field("rightHandObj", &IKControl::rightHandObj);
    type.field("leftHandObj", &IKControl::leftHandObj);
    type.field("Dish", &IKControl::Dish);
}
