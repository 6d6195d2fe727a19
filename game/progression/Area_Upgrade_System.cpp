#include "game/progression/Area_Upgrade_System.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Area_Upgrade_System) {}
