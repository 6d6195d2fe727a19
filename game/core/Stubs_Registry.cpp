// Registration of the small holder components whose behaviour lives with later subsystems.
#include "engine/data/Register.h"
#include "game/construction/HouseConstructionManager.h"
#include "game/core/ChangeCamTarget.h"
#include "game/core/ENUM.h"
#include "game/economy/GarbageSystem.h"

// Makes six small component types known to the engine's data layer; an empty body registers the
// type without data fields, while ChangeCamTarget and CoinStackTrigger also bind members to the
// names that data uses for them.
BH_REGISTER_COMPONENT(ENUM) {}
BH_REGISTER_COMPONENT(GarbageSystem) {}
BH_REGISTER_COMPONENT(HouseConstructionManager) {}
BH_REGISTER_COMPONENT(ChangeCamTarget) {
    type.field("PlayerCamTarget", &ChangeCamTarget::PlayerCamTarget);
}

#include "game/economy/CoinStackTrigger.h"
#include "game/economy/SingleCoinTrigger.h"
BH_REGISTER_COMPONENT(SingleCoinTrigger) {}
BH_REGISTER_COMPONENT(CoinStackTrigger) {
    type.field("coinStack_Type", &CoinStackTrigger::coinStack_Type);
    type.field("oneTime", &CoinStackTrigger::oneTime);
}
