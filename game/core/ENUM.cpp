/*
 * Registers the marker component, which has no fields.
 */
#include "game/core/ENUM.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(ENUM) {}
