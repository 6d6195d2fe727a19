#include "game/progression/UnlockedParameters_Cooker.h"

#include "engine/data/Register.h"
#include "game/production/ProductionArea_Base.h"

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_Cooker, UnlockedParameters_Base) {
    type.field("ProductArea", &UnlockedParameters_Cooker::ProductArea);
}
