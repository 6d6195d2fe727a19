#include "game/economy/GameplayCurrency.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(GameplayCurrency) {}
