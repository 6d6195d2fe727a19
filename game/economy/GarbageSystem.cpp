#include "game/economy/GarbageSystem.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(GarbageSystem) {}
