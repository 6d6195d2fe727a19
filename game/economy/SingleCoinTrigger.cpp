#include "game/economy/SingleCoinTrigger.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(SingleCoinTrigger) {}
