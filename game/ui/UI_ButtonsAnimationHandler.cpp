/*
 * Switches a button between its animated rest state and a fixed pressed scale, through one
 * animator reference that OnEnable fills in when it is empty. Without an animator the scaling and
 * the sound still work.
 */
#include "game/ui/UI_ButtonsAnimationHandler.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "game/ui/Sound_Manager.h"

void UI_ButtonsAnimationHandler::OnEnable() {
    if (!animator) animator = object().getComponent<bh::Animator>();
    // A button disabled while held would otherwise return with its animator still off.
    if (animator) animator->setEnabled(true);
}

void UI_ButtonsAnimationHandler::OnPointerDown() {
    if (animator) animator->setEnabled(false);
    object().localScale = {kPressedScale, kPressedScale, kPressedScale};
    Sound_Manager::Play(Sound_Manager::Effect::Button);
}

void UI_ButtonsAnimationHandler::OnPointerUp() {
    if (animator) animator->setEnabled(true);
    // Rest scale is taken to be 1; any other scale is replaced here.
    object().localScale = {1, 1, 1};
}

void UI_ButtonsAnimationHandler::OnClickDown() {
    if (animator) animator->Play("OnClickDown");
}

void UI_ButtonsAnimationHandler::OnClickUp() {
    if (animator) animator->Play("OnClickUp");
}

BH_REGISTER_COMPONENT(UI_ButtonsAnimationHandler) {
    type.field("animator", &UI_ButtonsAnimationHandler::animator);
    type.field("playButtonSound", &UI_ButtonsAnimationHandler::playButtonSound);
}
