/*
 * Registers the type with an empty body, having no fields to list.
 */
#include "game/player/ProductArea_TriggerInteraction.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(ProductArea_TriggerInteraction) {}
