/*
 * Registers the marker component with the engine; it has no fields.
 */
#include "game/level/GatherAble_ActualObjs.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(GatherAble_ActualObjs) {}
