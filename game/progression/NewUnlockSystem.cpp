/*
 * Charges an area's unlock price and opens the area from a coin landing. Update_Currency handles
 * the charge and passes it on to the area, while WhenCashDelived handles the landing and opens the
 * area once its own price is at zero. The pad works on CurrentCost, a copy that Initilize takes
 * from the area, so Initilize has to run before payments start.
 */
#include "game/progression/NewUnlockSystem.h"

#include "engine/data/Register.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Base.h"

void NewUnlockSystem::Initilize() {
    object().setActive(true);
    resetTimers();
    if (UnlockedParameters_Base* area = unlockedParameters.get())
        CurrentCost = area->Area_Unlock_Cost;
    // A charge of zero refreshes the area and the fill without changing the price, and it skips
    // the save.
    Update_Currency(0);
}

bool NewUnlockSystem::acceptsPayment() const {
    UnlockedParameters_Base* area = unlockedParameters.get();
    return area && area->AreaStatus == Status::Locked;
}

void NewUnlockSystem::Update_Currency(int amount) {
    CurrentCost -= amount;
    // Clearing Interacting makes FixedUpdate return early, so no further step is charged.
    if (CurrentCost <= 0) Interacting = false;
    UnlockedParameters_Base* area = unlockedParameters.get();
    if (area) area->UpdateCash(amount);
    refreshFill(CurrentCost);
    // The cash of this step is saved by the wallet now; the price paid with it is saved now too,
    // so quitting while its coin flies loses nothing.
    if (amount > 0)
        if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_UnlockPrems();
}

void NewUnlockSystem::WhenCashDelived(int) {
    UnlockedParameters_Base* area = unlockedParameters.get();
    // The Locked test keeps a coin that lands after the status has changed from opening the area
    // again.
    if (area && area->Area_Unlock_Cost <= 0 && area->AreaStatus == Status::Locked) {
        Interacting = false;
        IsInProgress = false;
        area->IsPrimaryUnlocked = true;
        area->UnlockAreas();
    }
    refreshFill(CurrentCost);
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->Save_UnlockPrems();
    if (Level_Base* level = Level_Base::Instance()) level->CheckForPrimaryUnlockables();
}

BH_REGISTER_COMPONENT_BASE(NewUnlockSystem, PayPad_Base) {
    type.field("unlockedParameters", &NewUnlockSystem::unlockedParameters);
}
