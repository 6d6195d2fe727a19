#include "game/construction/HouseConstructionManager.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(HouseConstructionManager) {}
