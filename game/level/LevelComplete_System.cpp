#include "game/level/LevelComplete_System.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(LevelComplete_System) {}
