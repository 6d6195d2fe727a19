/*
 * Registers the panel with UI_Panel_base as its base, adding no fields.
 */
#include "game/ui/UI_Panel_LevelComplete.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT_BASE(UI_Panel_LevelComplete, UI_Panel_base) {}
