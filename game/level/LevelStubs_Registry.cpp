// Registration of the level's collaborators whose behaviour lives with later subsystems.
#include "engine/data/Register.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Tutorial_Manager.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Player_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/ui/UI_Handler.h"

// Searches the current world on every call and keeps no pointer, so the result follows level
// changes. Callers must test it for null, as Level_Base does.
Tutorial_Manager* Tutorial_Manager::Instance() {
    return bh::World::current().findFirstObjectOfType<Tutorial_Manager>();
}

BH_REGISTER_COMPONENT(UnlockedParameters_Base) {
    type.field("AreaStatus", &UnlockedParameters_Base::AreaStatus);
    type.field("Production_Item", &UnlockedParameters_Base::Production_Item);
    type.field("IsPrimaryUnlockable", &UnlockedParameters_Base::IsPrimaryUnlockable);
    type.field("IsPrimaryUnlocked", &UnlockedParameters_Base::IsPrimaryUnlocked);
}
// Lists just what the cooker adds. AreaStatus and Production_Item, which Level_Base also reads
// when it picks a recipe, belong to the base type registered above.
BH_REGISTER_COMPONENT_BASE(UnlockedParameters_Cooker, UnlockedParameters_Base) {
    type.field("ProductArea", &UnlockedParameters_Cooker::ProductArea);
}
BH_REGISTER_COMPONENT(Player_Upgrade_Parameters) {}
BH_REGISTER_COMPONENT(LevelComplete_System) {}
BH_REGISTER_COMPONENT(Tutorial_Manager) {}
// The order of this list counts at run time too: Level_Base::New_Start initialises the areas from
// front to back.
BH_REGISTER_COMPONENT(LevelDataHolder_ForDatabase) {
    type.field("unlockedParameters_Bases_of_Level",
               &LevelDataHolder_ForDatabase::unlockedParameters_Bases_of_Level);
}
BH_REGISTER_COMPONENT(GameplayCurrency) {}
BH_REGISTER_COMPONENT(UI_Panel_base) {}
// Level_Base tests both references before use, so one left unset skips that step: the panel's
// hiding and showing, or the wallet's initialisation.
BH_REGISTER_COMPONENT(UI_Handler) {
    type.field("GamePlay", &UI_Handler::GamePlay);
    type.field("_GameplayCurrency", &UI_Handler::_GameplayCurrency);
}
