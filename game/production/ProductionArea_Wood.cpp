/*
 * Registers a component type that exposes no fields at all.
 */
#include "game/production/ProductionArea_Wood.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(ProductionArea_Wood) {}
