/*
 * Registers the base type that the concrete panels derive from.
 */
#include "game/ui/UI_Panel_base.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(UI_Panel_base) {}
