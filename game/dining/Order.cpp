/*
 * Registers both fields of an order line under their names.
 */
#include "game/dining/Order.h"

#include "engine/data/Register.h"

BH_REGISTER_RECORD(Order) {
    type.field("rawMaterial", &Order::rawMaterial);
    type.field("Quantity", &Order::Quantity);
}
