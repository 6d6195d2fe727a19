/*
 * Registers the marker component with no fields, as it holds no data.
 */
#include "game/level/Level_Type_01.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Level_Type_01) {}
