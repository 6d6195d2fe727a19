/*
 * Moves an area between its locked and open states and keeps its remaining price and the label in
 * step. Initialize and initializeHelper read AreaStatus at level start and bring the objects in
 * line with it. UnlockAreas and unlockHelper set it when the area is paid for and then switch on
 * what it opens. All four hide the pay pad through hidePad.
 */
#include "game/progression/UnlockedParameters_Base.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/render/Text3D.h"
#include "game/level/LevelComplete_Celebration.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/player/ProductReciever_Base.h"
#include "game/progression/Area_Upgrade_System.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UpgradeLadder_Base.h"
#include "game/progression/Upgrade_System_Base.h"
#include "publisher/analytics/GA_Events_Tarn.h"

void UnlockedParameters_Base::show(const bh::Ref<bh::Object>& obj, bool on) {
    if (bh::Object* o = obj.get()) o->setActive(on);
}

// The pad, ladder and stack may each be null, and whichever exist are still handled. The ladder
// takes up its saved progress here, whereas unlockHelper calls Initialize_After for one that has
// only just opened.
void UnlockedParameters_Base::initializeHelper(Upgrade_System_Base* pad, UpgradeLadder_Base* ladder,
                                               ProductReciever_Base* stack) {
    if (AreaStatus == Status::Unlocked) {
        if (pad) pad->Initialize();
        if (ladder) ladder->Initialize_FromServer();
        hidePad();
        if (pad) pad->object().setActive(true);
        if (stack) stack->object().setActive(true);
        return;
    }
    // A charge of 0 leaves the price as it is and only writes it to the label, so a partly paid
    // area shows what is still due.
    UpdateCash(0);
    if (NewUnlockSystem* unlockPad = newUnlockSystem.get()) unlockPad->Initilize();
}

void UnlockedParameters_Base::unlockHelper(Upgrade_System_Base* pad, UpgradeLadder_Base* ladder,
                                           ProductReciever_Base* stack,
                                           const std::string& unlockEvent) {
    AreaStatus = Status::Unlocked;
    hidePad();
    if (stack) stack->object().setActive(true);
    if (pad) pad->object().setActive(true);
    if (ladder) ladder->Initialize_After();
    confetti(object());
    // With currentlevel_ID at 3, the event name is `unlockEvent` followed by 3.
    TarnGA::GA_Events_Tarn::Send_Helper_Unlock_OR_Upgrade_Event(
        unlockEvent + std::to_string(ostra::LevelManager::currentlevel_ID), 1);
}

void UnlockedParameters_Base::hidePad() {
    if (NewUnlockSystem* pad = newUnlockSystem.get()) {
        pad->Interacting = false;
        // Its price and fill read as paid, as they did when the last coin landed.
        pad->CurrentCost = Area_Unlock_Cost;
        pad->Update_Currency(0);
        pad->object().setActive(false);
    }
}

void UnlockedParameters_Base::confetti(bh::Object& area) {
    if (LevelComplete_Celebration* c = LevelComplete_Celebration::Instance.get())
        c->ShowConfeti_On_Unlock(area);
}

void UnlockedParameters_Base::Initialize() {
    Area_Upgrade_System* upgrades = area_Upgrade_System.get();
    if (AreaStatus == Status::Unlocked) {
        if (upgrades) upgrades->Initialize();
        hidePad();
        return;
    }
    // The upgrade pad of a locked area is switched off here, which initializeHelper does not do
    // for a helper's pad.
    if (upgrades) upgrades->object().setActive(false);
    UpdateCash(0);
    if (NewUnlockSystem* pad = newUnlockSystem.get()) pad->Initilize();
}

void UnlockedParameters_Base::UpdateCash(int deductedCashAmount) {
    // The price counts down: 500 becomes 300 after a charge of 200, and 0 after another 300. There
    // is no lower limit, so the caller must not charge more than remains.
    Area_Unlock_Cost -= deductedCashAmount;
    if (bh::Text3D* t = UnlockCost_Text.get()) t->text = std::to_string(Area_Unlock_Cost);
}

void UnlockedParameters_Base::UnlockAreas() {
    AreaStatus = Status::Unlocked;
    hidePad();
    show(canvas_PopImg, false);
    if (Area_Upgrade_System* upgrades = area_Upgrade_System.get())
        upgrades->object().setActive(true);
    confetti(object());
    // The level is asked last, once this area's status and objects are already in their open
    // state.
    if (Level_Base* level = Level_Base::Instance()) level->CheckForPrimaryUnlockables();
}

BH_REGISTER_COMPONENT(UnlockedParameters_Base) {
    using U = UnlockedParameters_Base;
    type.field("isUnlockedOnce", &U::isUnlockedOnce);
    type.field("AreaStatus", &U::AreaStatus);
    type.field("Area_Unlock_Cost", &U::Area_Unlock_Cost);
    type.field("newUnlockSystem", &U::newUnlockSystem);
    type.field("canvas_PopImg", &U::canvas_PopImg);
    type.field("area_Upgrade_System", &U::area_Upgrade_System);
    type.field("Production_Item", &U::Production_Item);
    type.field("UnlockCost_Text", &U::UnlockCost_Text);
    type.field("productionArea_Upgrades", &U::productionArea_Upgrades);
    type.field("IsPrimaryUnlockable", &U::IsPrimaryUnlockable);
    type.field("IsPrimaryUnlocked", &U::IsPrimaryUnlocked);
}
