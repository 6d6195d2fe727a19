/*
 * Registers a component without fields, so there is nothing to bind.
 */
#include "publisher/boot/ENMUS.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(QL::ENMUS) {}
