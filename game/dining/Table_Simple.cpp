/*
 * Registers the marker component, which has no fields to list.
 */
#include "game/dining/Table_Simple.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Table_Simple) {}
