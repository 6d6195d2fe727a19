#include "game/progression/Player_Upgrade_Parameters.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(Player_Upgrade_Parameters) {}
