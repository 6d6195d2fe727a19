/*
 * Puts the given instruction into the tutorial panel's text; without a text object the call does
 * nothing.
 */
#include "game/ui/UI_Panel_Tutorial.h"

#include "engine/data/Register.h"
#include "engine/ui/UIText.h"

void UI_Panel_Tutorial::Set_Tutorial_Text(const std::string& tut_txt) {
    if (bh::UIText* t = tutorial_Text.get()) t->text = tut_txt;
}

BH_REGISTER_COMPONENT_BASE(UI_Panel_Tutorial, UI_Panel_base) {
    type.field("tutorial_Text", &UI_Panel_Tutorial::tutorial_Text);
}
