/*
 * Registers the marker without fields, as it holds no data.
 */
#include "game/construction/BuildingSinglePiece.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(BuildingSinglePiece) {}
