/*
 * Hands the truck's upgrade pad to its ladder, then brings the ladder up, as new on the first run
 * and from its current level afterwards.
 */
#include "game/progression/UnlockedParameters_Truck.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Level_Base.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"

void UnlockedParameters_Truck::Initialize() {
    ProductionArea_Upgrade_Parameters* ladder = productionArea_Upgrades.get();
    if (ladder) ladder->area_Upgrade_System = area_Upgrade_System;
    if (isUnlockedOnce) {
        if (ladder) ladder->Initialize_FromServer();
        return;
    }
    // Makes a repeated Initialize take the branch above, so the save and the check for primary
    // unlockables happen once.
    isUnlockedOnce = true;
    if (ladder) ladder->Initialize_After();
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_UnlockPrems();
    if (Level_Base* level = Level_Base::Instance()) level->CheckForPrimaryUnlockables();
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_Truck, UnlockedParameters_Base) {}
