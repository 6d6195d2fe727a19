#include "game/progression/UnlockedParameters_Base.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(UnlockedParameters_Base) {
    type.field("AreaStatus", &UnlockedParameters_Base::AreaStatus);
    type.field("Production_Item", &UnlockedParameters_Base::Production_Item);
    type.field("IsPrimaryUnlockable", &UnlockedParameters_Base::IsPrimaryUnlockable);
    type.field("IsPrimaryUnlocked", &UnlockedParameters_Base::IsPrimaryUnlocked);
}
