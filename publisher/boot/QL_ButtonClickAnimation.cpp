/*
 * Swaps between two looks of a button: pressing turns the animator off and sets a smaller scale,
 * releasing undoes both. The click methods play animator states by name instead, and everything
 * but the scaling is skipped when there is no animator.
 */
#include "publisher/boot/QL_ButtonClickAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/data/Register.h"

namespace PresistanceCanvas {

void QL_ButtonClickAnimation::OnEnable() {
    // A reference set in the scene wins; the lookup runs just when it is empty.
    if (!animator) animator = object().getComponent<bh::Animator>();
    if (animator) animator->setEnabled(true);
}

void QL_ButtonClickAnimation::OnPointerDown() {
    if (animator) animator->setEnabled(false);
    object().localScale = {kPressedScale, kPressedScale, kPressedScale};
}

void QL_ButtonClickAnimation::OnPointerUp() {
    if (animator) animator->setEnabled(true);
    object().localScale = {1, 1, 1};
}

void QL_ButtonClickAnimation::OnClickDown() {
    if (animator) animator->Play("OnClickDown");
}

void QL_ButtonClickAnimation::OnClickUp() {
    if (animator) animator->Play("OnClickUp");
}

}  // namespace PresistanceCanvas

BH_REGISTER_COMPONENT(PresistanceCanvas::QL_ButtonClickAnimation) {
    using B = PresistanceCanvas::QL_ButtonClickAnimation;
    type.field("animator", &B::animator);
    type.field("playButtonSound", &B::playButtonSound);
}
