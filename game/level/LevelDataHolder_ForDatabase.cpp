#include "game/level/LevelDataHolder_ForDatabase.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(LevelDataHolder_ForDatabase) {
    type.field("unlockedParameters_Bases_of_Level",
               &LevelDataHolder_ForDatabase::unlockedParameters_Bases_of_Level);
}
