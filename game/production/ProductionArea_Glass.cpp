/*
 * Registers a component that adds no fields to its base.
 */
#include "game/production/ProductionArea_Glass.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT_BASE(ProductionArea_Glass, ProductionArea_Base) {}
