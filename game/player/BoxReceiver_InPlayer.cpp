/*
 * Registers the marker so that level data can name it.
 */
#include "game/player/BoxReceiver_InPlayer.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(BoxReceiver_InPlayer) {}
