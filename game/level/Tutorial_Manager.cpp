/*
 * Runs the guide from saved flags and gameplay reports. Initilize_Tutorial finds the first unset
 * flag and rebuilds that step's instruction and path, while each report saves its flag, shows the
 * next instruction and redirects the path. The flags are the only progress kept, so the display
 * can be rebuilt from them at any time. The target getters return null when a reference is empty,
 * and DrawNewPath takes that as the end of the path. Cooker and table may be unlocked in either
 * order, so each of those two reports looks at the other's flag.
 */
#include "game/level/Tutorial_Manager.h"

#include "engine/data/Register.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ReferenceManager.h"
#include "game/core/ShowPath.h"
#include "game/economy/Start_Gift_Coin_Stack.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/player/ProductReciever_Base.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_Table.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_Panel_Tutorial.h"
#include "publisher/analytics/GA_Events_Tarn.h"

namespace {

// Only the value 1 counts; any other stored number leaves the step open.
bool done(const char* flag) {
    return bh::PlayerPrefs::GetInt(flag) == 1;
}

// Null when there is no UI_Handler or it names no panel, so callers must test the result.
UI_Panel_Tutorial* panel() {
    UI_Handler* ui = UI_Handler::Instance();
    return ui ? ui->uI_Panel_Tutorial.get() : nullptr;
}

}  // namespace

// Stops at the first gap even when later flags are set: with the coin and table flags set but not
// the cooker's, the loop ends at i = 1 and returns 2. Tutorial_Complete_Pref plays no part.
int Tutorial_Manager::currentStep() {
    for (int i = 0; i < 7; ++i)
        if (!done(kStepFlags[i])) return i + 1;
    return 8;
}

// Looked up through the ReferenceManager's player on each call, not cached; an empty link gives
// null, and the path methods then do nothing.
ShowPath* Tutorial_Manager::path() const {
    ReferenceManager* refs = ReferenceManager::Instance();
    ProductReciever_Base* player = refs ? refs->item_Reciever.get() : nullptr;
    return player ? player->object().getComponent<ShowPath>() : nullptr;
}

// Gives the object of the cooker's NewUnlockSystem, not of the cooker itself.
bh::Object* Tutorial_Manager::cookerPad() const {
    UnlockedParameters_Cooker* c = unlockedParameters_Cooker.get();
    NewUnlockSystem* pad = c ? c->newUnlockSystem.get() : nullptr;
    return pad ? &pad->object() : nullptr;
}

bh::Object* Tutorial_Manager::tablePad() const {
    UnlockedParameters_Table* t = unlockedParameters_Table.get();
    NewUnlockSystem* pad = t ? t->newUnlockSystem.get() : nullptr;
    return pad ? &pad->object() : nullptr;
}

// The table's own object, where tablePad gives that of its unlock system.
bh::Object* Tutorial_Manager::tableObject() const {
    UnlockedParameters_Table* t = unlockedParameters_Table.get();
    return t ? &t->object() : nullptr;
}

bh::Object* Tutorial_Manager::boxArea() const {
    ProductionArea_Boxes* b = productionArea_Boxes.get();
    return b ? &b->object() : nullptr;
}

bh::Object* Tutorial_Manager::boxDropPoint() const {
    UnlockedParameters_Cooker* c = unlockedParameters_Cooker.get();
    return c ? c->WaiterStaning_Pos_For_Boxes.get() : nullptr;
}

void Tutorial_Manager::showInstruction(const std::string& text) {
    instruction_ = text;
    if (UI_Panel_Tutorial* p = panel()) p->Set_Tutorial_Text(text);
}

void Tutorial_Manager::hidePanel() {
    instruction_.clear();
    if (UI_Panel_Tutorial* p = panel()) p->Deactivate();
}

// Each reference is tested by itself, so a level may name one further table or none.
void Tutorial_Manager::showFurtherTables(bool on) {
    if (bh::Object* t = unlockedParameters_Table2.get()) t->setActive(on);
    if (bh::Object* t = unlockedParameters_Table3.get()) t->setActive(on);
}

void Tutorial_Manager::Initilize_Tutorial() {
    ++initialiseCount;
    // The level index decides only whether the panel is opened here; the step below is chosen and
    // its path drawn on any level.
    if (ostra::LevelManager::currentlevel_ID == 0) {
        if (UI_Panel_Tutorial* p = panel()) p->Actiavte();
        ActivatePath();
    }
    // Matters for step 2 alone: step 3 means the table flag is unset, and from step 4 on it is
    // set.
    const bool tableOpen = done(TableUnlocked_Pref);
    switch (currentStep()) {
        case 1: {
            showInstruction("Pick Up Coins");
            Level_Base* level = Level_Base::Instance();
            DrawNewPath(level ? level->LevelStart_CoinPos.get() : nullptr);
            showFurtherTables(false);
            break;
        }
        case 2:
            showInstruction("Unlock Cooker And Table");
            DrawNewPath(cookerPad());
            // Tables bought before the cooker stay in place across a restart.
            showFurtherTables(tableOpen);
            break;
        case 3:
            showInstruction("Unlock Cooker And Table");
            DrawNewPath(tablePad());
            showFurtherTables(false);
            break;
        case 4:
            showInstruction("Pick Up Boxes");
            DrawNewPath(boxArea());
            showFurtherTables(true);
            break;
        case 5:
            showInstruction("Deliver Boxes at Cooker");
            DrawNewPath(boxDropPoint());
            break;
        case 6:
            showInstruction("PickUp Cooked Burger");
            DrawNewPath(cookerPad());
            break;
        case 7:
            showInstruction("Deliver Burger at Table");
            DrawNewPath(tableObject());
            break;
        // Step 8, all flags set. The panel and path may have just been activated above on level
        // index 0, so both are closed again here.
        default:
            DeactivatePath();
            hidePanel();
            showFurtherTables(true);
            break;
    }
}

// The flag is tested first and saved before the display changes, so further coin reports neither
// reset the instruction nor send the event again.
void Tutorial_Manager::Coin_Picked() {
    if (done(CoinPicked_Pref)) return;
    bh::PlayerPrefs::SetInt(CoinPicked_Pref, 1);
    showInstruction("Unlock Cooker And Table");
    DrawNewPath(tableObject());
    GA_Events_Tarn::SendCustomEvent("Tutorial_Coins_Picked_Succsessfully");
}

void Tutorial_Manager::Cooker_Unlocked() {
    if (done(CookerUnlocked_Pref)) return;
    UnlockedParameters_Cooker* c = unlockedParameters_Cooker.get();
    // The caller must set AreaStatus to Unlocked before reporting. Otherwise nothing is saved, and
    // the step stays open for a later report.
    if (!c || c->AreaStatus != Status::Unlocked) return;
    bh::PlayerPrefs::SetInt(CookerUnlocked_Pref, 1);
    // With the table already open both unlocks are done and the boxes come next; otherwise the
    // table is still to be bought.
    if (done(TableUnlocked_Pref)) {
        showInstruction("Pick Up Boxes");
        DrawNewPath(boxArea());
    } else {
        showInstruction("Unlock Table");
        DrawNewPath(tableObject());
    }
    GA_Events_Tarn::SendCustomEvent("Tutorial_Cooker_Unlocked_Succsessfully");
}

void Tutorial_Manager::Table_Unlocked() {
    if (done(TableUnlocked_Pref)) return;
    UnlockedParameters_Table* t = unlockedParameters_Table.get();
    // As for the cooker, a report that arrives before the status has changed is dropped without
    // setting the flag.
    if (!t || t->AreaStatus != Status::Unlocked) return;
    bh::PlayerPrefs::SetInt(TableUnlocked_Pref, 1);
    if (done(CookerUnlocked_Pref)) {
        showInstruction("Pick Up Boxes");
        DrawNewPath(boxArea());
    } else {
        showInstruction("Unlock Cooker");
        DrawNewPath(cookerPad());
    }
    GA_Events_Tarn::SendCustomEvent("Tutorial_Table_Unlocked_Succsessfully");
    // Shows the further tables at once, whichever of the two was unlocked first; after a restart
    // Initilize_Tutorial does this from the saved table flag.
    showFurtherTables(true);
}

// Earlier steps are not checked. If one is still unset, the next Initilize_Tutorial goes back to
// it, since currentStep stops at the first gap.
void Tutorial_Manager::Boxes_Picked() {
    if (done(BoxesPicked_Pref)) return;
    bh::PlayerPrefs::SetInt(BoxesPicked_Pref, 1);
    showInstruction("Deliver Boxes at Cooker");
    DrawNewPath(boxDropPoint());
    GA_Events_Tarn::SendCustomEvent("Tutorial_Boxes_Picked_Succsessfully");
}

void Tutorial_Manager::Boxes_Delivered_To_Cooker() {
    if (done(DeliverBoxToCooker_Pref)) return;
    bh::PlayerPrefs::SetInt(DeliverBoxToCooker_Pref, 1);
    showInstruction("Pick Up Cooked Burger");
    DrawNewPath(cookerPad());
    GA_Events_Tarn::SendCustomEvent("Tutorial_Boxes_Delivered_to_Cooker_Succsessfully");
}

void Tutorial_Manager::Burger_Picked_From_Cooker() {
    if (done(PickUp_CookedBurger_Pref)) return;
    bh::PlayerPrefs::SetInt(PickUp_CookedBurger_Pref, 1);
    showInstruction("Deliver Burger at Table");
    DrawNewPath(tableObject());
    GA_Events_Tarn::SendCustomEvent("Tutorial_Burgers_Picked_From_Cooker_Succsessfully");
}

// Saves two flags: the step's own, which currentStep reads, and the one for the whole tutorial.
// There is no next target, so the instruction is cleared and the path ended.
void Tutorial_Manager::Burger_delivered_at_Table() {
    if (done(DeliverBurger_To_Table_Pref)) return;
    bh::PlayerPrefs::SetInt(DeliverBurger_To_Table_Pref, 1);
    bh::PlayerPrefs::SetInt(Tutorial_Complete_Pref, 1);
    hidePanel();
    DeactivatePath();
    GA_Events_Tarn::SendCustomEvent("Tutorial_Burgers_Delivered_to_Table_Succsessfully");
    GA_Events_Tarn::SendCustomEvent("Tutorial_Completed_Succsessfully");
}

void Tutorial_Manager::ActivatePath() {
    if (ShowPath* p = path()) p->Activate();
}

void Tutorial_Manager::DeactivatePath() {
    if (ShowPath* p = path()) p->Deactivate();
}

// A null target must switch the path off, or it would go on leading to the previous one. Without a
// ShowPath on the player the calls do nothing and the instruction remains the only guide.
void Tutorial_Manager::DrawNewPath(bh::Object* nextTarget) {
    if (!nextTarget) {
        DeactivatePath();
        return;
    }
    ActivatePath();
    if (ShowPath* p = path()) p->UpdateTarget(nextTarget);
}

// Registers the scene references only; progress is not among them because it lives in the
// preferences.
BH_REGISTER_COMPONENT(Tutorial_Manager) {
    using T = Tutorial_Manager;
    type.field("start_Gift_Coin_Stack", &T::start_Gift_Coin_Stack);
    type.field("unlockedParameters_Cooker", &T::unlockedParameters_Cooker);
    type.field("unlockedParameters_Table", &T::unlockedParameters_Table);
    type.field("unlockedParameters_Table2", &T::unlockedParameters_Table2);
    type.field("unlockedParameters_Table3", &T::unlockedParameters_Table3);
    type.field("productionArea_Boxes", &T::productionArea_Boxes);
}
