/*
 * Registers the customer marker component, which has no fields of its own.
 */
#include "game/dining/Customer_Base.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Customer_Base) {}
