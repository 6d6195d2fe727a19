/*
 * Adds a cooker's machine, production area and box drop area to the base class's lock handling. At
 * level start Initialize shows or hides them by AreaStatus and refills the waiting boxes of an
 * open cooker. When the cooker is paid for, UnlockAreas lets the base open the area, then shows
 * the machine and starts its ladder. Both methods also hand the ladder its upgrade pad.
 */
#include "game/progression/UnlockedParameters_Cooker.h"

#include "engine/data/Register.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/level/LevelManager.h"
#include "game/level/Tutorial_Manager.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/Area_Upgrade_System.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"

void UnlockedParameters_Cooker::showMachine(bool on) {
    show(MachineArea, on);
    show(ProductionAreas, on);
    // The drop area takes boxes, so a locked machine must not show it either.
    if (DropArea_Boxes* d = dropArea_Boxes.get()) d->object().setActive(on);
}

void UnlockedParameters_Cooker::Initialize() {
    if (AreaStatus == Status::Unlocked) {
        showMachine(true);
        if (Area_Upgrade_System* pad = area_Upgrade_System.get()) pad->Initialize();
        // The waiting row keeps its boxes over a restart as the tray keeps its products.
        if (DropArea_Boxes* d = dropArea_Boxes.get()) {
            // The saved count must be in place before the boxes are brought back below. Without an
            // order the row keeps the count it has.
            if (Upgrade_Order* o = d->order())
                d->CurrentActive_Products = o->CurrentActive_Products;
            d->ActivateProducts_FetchedByDatabase();
        }
        // The base initialises the upgrade pad again, so that call has to bear being repeated.
        UnlockedParameters_Base::Initialize();
    } else {
        // This branch does not go through the base, so it refreshes the price and brings up the
        // pay pad itself.
        UpdateCash(0);
        showMachine(false);
        if (NewUnlockSystem* pad = newUnlockSystem.get()) pad->Initilize();
    }
    // Done in both states, because a ladder with no pad restores its shelf itself in
    // Initialize_FromServer.
    if (ProductionArea_Upgrade_Parameters* ladder = productionArea_Upgrades.get())
        ladder->area_Upgrade_System = area_Upgrade_System;
}

void UnlockedParameters_Cooker::UnlockAreas() {
    UnlockedParameters_Base::UnlockAreas();
    ProductionArea_Upgrade_Parameters* ladder = productionArea_Upgrades.get();
    // The link is set before Initialize_After runs, as the ladder reaches its pad through it.
    if (ladder) ladder->area_Upgrade_System = area_Upgrade_System;
    showMachine(true);
    if (bh::Object* machine = MachineArea.get()) {
        ReferenceManager* refs = ReferenceManager::Instance();
        bh::tween::punchScale(*machine, bh::Vec3::one(), refs ? refs->UnlockArea_PopTime : 0.3f, 2,
                              0.2f);
    }
    if (ladder) ladder->Initialize_After();
    if (ostra::LevelManager::currentlevel_ID == 0)
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Cooker_Unlocked();
}

BH_REGISTER_COMPONENT_BASE(UnlockedParameters_Cooker, UnlockedParameters_Base) {
    using C = UnlockedParameters_Cooker;
    type.field("MachineArea", &C::MachineArea);
    type.field("ProductionAreas", &C::ProductionAreas);
    type.field("ProductArea", &C::ProductArea);
    type.field("dropArea_Boxes", &C::dropArea_Boxes);
    type.field("WaiterStaning_position", &C::WaiterStaning_position);
    type.field("WaiterStaning_Pos_For_Boxes", &C::WaiterStaning_Pos_For_Boxes);
}
