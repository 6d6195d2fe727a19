#include "game/economy/CoinStackTrigger.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(CoinStackTrigger) {
    type.field("coinStack_Type", &CoinStackTrigger::coinStack_Type);
    type.field("oneTime", &CoinStackTrigger::oneTime);
}
