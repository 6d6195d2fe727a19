#include "game/level/Tutorial_Manager.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Tutorial_Manager) {}
