/*
 * Runs a level from its opening shot to play. Start prepares the far camera, the gift coins and
 * the saved progress; StartLevelSequences then launches four timed sequences side by side, which
 * swap the gather-able copies for the real objects, initialise the areas and move to the near
 * camera. Those sequences share no handshake beyond their waits, so changing one delay shifts it
 * against the others. The remaining methods answer questions during play, such as which recipe a
 * customer orders, or refill the object lists.
 */
#include "game/level/Level_Base.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "game/core/ReferenceManager.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/level/ObjToActivate.h"
#include "game/level/Tutorial_Manager.h"
#include "game/production/ProductionArea_Base.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/Player_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/ui/UI_Handler.h"

void Level_Base::Start() {
    if (UI_Handler* ui = UI_Handler::Instance())
        if (GameplayCurrency* wallet = ui->_GameplayCurrency.get()) wallet->Initialize();

    std::vector<ObjToActivate*> found;
    object().getComponentsInChildren(found, true);
    // Replaces whatever the level data put in this list; CheckForPrimaryUnlockables later notifies
    // exactly these objects.
    objToActivates.assign(found.begin(), found.end());

    Change_Far_Cam_target();

    // A missing key counts as a gift still due and is stored as 1. Nothing in Start clears it, so
    // each start places another stack until Set_StartCoin_Pref stores a value other than 1.
    if (!bh::PlayerPrefs::HasKey(Start_Gift_Coin)) bh::PlayerPrefs::SetInt(Start_Gift_Coin, 1);
    if (bh::PlayerPrefs::GetInt(Start_Gift_Coin) == 1) {
        bh::Object* pos = LevelStart_CoinPos.get();
        giftCoinStack =
            pos ? bh::instantiate(firstTime_CoinStack, &object(), pos->position(), pos->rotation())
                : bh::instantiate(firstTime_CoinStack, &object());
    }

    // The saved state has to be in place before New_Start initialises the areas, so
    // StartLevelSequences belongs after this.
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) {
        holder->ReadData_Unlcok();
        holder->ReadData_Upgrade();
        holder->ReadData_Player_Upgrade();
        holder->ReadData_Waiter_Upgrade();
        holder->ReadData_Worker_Upgrade();
    }
}

void Level_Base::playCameraState(const char* state) {
    ReferenceManager* refs = ReferenceManager::Instance();
    if (!refs || !refs->stateDrivenCamera) return;
    if (auto* animator = refs->stateDrivenCamera->getComponent<bh::Animator>())
        animator->Play(state);
}

void Level_Base::Change_Far_Cam_target() {
    if (UI_Handler* ui = UI_Handler::Instance())
        if (ui->GamePlay) ui->GamePlay->Deactivate();
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        // The new camera goes on before the old one goes off, so with both set there is no moment
        // without an active one. Change_Near_Cam_target keeps the same order.
        if (refs->StartCam) refs->StartCam->setActive(true);
        if (refs->MainCam) refs->MainCam->setActive(false);
    }
    playCameraState("Start_Truck_Cam");
}

void Level_Base::StartLevelSequences() {
    ++startSequencesCount;
    startSequence(Deactivate_GatherAble_Objs());
    startSequence(Activate_Actual_GatherAble_objs());
    startSequence(New_Start());
    startSequence(Change_Near_Cam_target());
}

bh::Sequence Level_Base::Deactivate_GatherAble_Objs() {
    co_await bh::waitSeconds(2);
    for (auto& copy : All_Objs_GatherAble)
        if (copy) copy->object().setActive(false);
}

bh::Sequence Level_Base::Activate_Actual_GatherAble_objs() {
    co_await bh::waitSeconds(2);
    // A pop whose object goes away stops its tween without the callback; the gate then reopens
    // by itself so the reveal cannot hang.
    bh::TweenHandle pop;
    // Captures pop by reference, so the test always looks at the latest tween. Objects therefore
    // appear one after another, never two at once.
    auto popDone = [&] { return IsActivated || !pop.isActive(); };
    for (size_t i = 0; i < Actual_GatherAble_Objs.size(); ++i) {
        while (!popDone()) co_await bh::nextFrame();
        GatherAble_ActualObjs* real = Actual_GatherAble_Objs[i].get();
        if (!real) continue;
        IsActivated = false;
        bh::Object& o = real->object();
        // The small scale is set before activation so the object does not show at full size first.
        // The tween ends at a scale of one on each axis, whatever scale the object was authored
        // with.
        o.localScale = bh::Vec3(0.25f, 0.25f, 0.25f);
        o.setActive(true);
        // The callback can fire after the level is gone; the handle is then empty and the write is
        // skipped.
        bh::Ref<Level_Base> self(this);
        pop = bh::tween::scaleTo(o, bh::Vec3::one(), 0.1f).onComplete([self] {
            if (self) self->IsActivated = true;
        });
    }
    while (!popDone()) co_await bh::nextFrame();
    // Needed when the last pop stopped without its callback, which would leave the flag false.
    IsActivated = true;
    CheckForPrimaryUnlockables();
    startSequence(tutorialAfterReveal());
}

bh::Sequence Level_Base::tutorialAfterReveal() {
    // A further wait after the last pop, in a sequence of its own. On level index 0 New_Start also
    // calls Initilize_Tutorial, so that method is called twice there.
    co_await bh::waitSeconds(2);
    if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Initilize_Tutorial();
}

bh::Sequence Level_Base::New_Start() {
    bh::Log::debug("_Start_Level");
    bh::Log::debug("_Start_Level_A");
    co_await bh::waitSeconds(2);
    bh::Log::debug("ProductionArea_Upgrades_A");
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) {
        // Initialising an area may change the list (it never should); iterate by index.
        for (size_t i = 0; i < holder->unlockedParameters_Bases_of_Level.size(); ++i) {
            bh::Log::debug("_Start_Level_B");
            if (auto* area = holder->unlockedParameters_Bases_of_Level[i].get()) area->Initialize();
        }
    }
    bh::Log::debug("_Start_Level_C");
    // Runs after the loop, so the player's upgrades are set up when every listed area has been
    // initialised.
    if (auto* p = player_Upgrade_Parameters.get()) p->Initialize_After();
    if (ostra::LevelManager::currentlevel_ID == 0)
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Initilize_Tutorial();
}

bh::Sequence Level_Base::Change_Near_Cam_target() {
    co_await bh::waitSeconds(4);
    if (ReferenceManager* refs = ReferenceManager::Instance()) {
        if (refs->MainCam) refs->MainCam->setActive(true);
        if (refs->StartCam) refs->StartCam->setActive(false);
    }
    playCameraState("Main_Cam");
    if (UI_Handler* ui = UI_Handler::Instance())
        if (ui->GamePlay) ui->GamePlay->Activate();
}

// Hides one real object per call, from the front of the list. With three objects the first three
// calls hide entries 0, 1 and 2, and a fourth does nothing. An empty entry still uses up a call,
// and the counter is not reset here.
void Level_Base::Deactivate_Actual_GatherAble_objs() {
    if (actual_GatherAble_Counter < 0 ||
        actual_GatherAble_Counter >= static_cast<int>(Actual_GatherAble_Objs.size()))
        return;
    if (auto* real = Actual_GatherAble_Objs[actual_GatherAble_Counter].get())
        real->object().setActive(false);
    ++actual_GatherAble_Counter;
}

// The status is true when no primary area is still locked, which includes a level with no primary
// areas or no holder. One locked primary among three is enough to make it false, and the scan
// stops there.
void Level_Base::CheckForPrimaryUnlockables() {
    bool unlockStatus = true;
    if (auto* holder = LevelDataHolder_ForDatabase::Instance()) {
        for (auto& area : holder->unlockedParameters_Bases_of_Level) {
            if (area && area->IsPrimaryUnlockable && !area->IsPrimaryUnlocked) {
                unlockStatus = false;
                break;
            }
        }
    }
    for (size_t i = 0; i < objToActivates.size(); ++i)
        if (auto* o = objToActivates[i].get()) o->OnAnyItemUnlock(unlockStatus);
}

RawMaterial Level_Base::get_RandomRecipeFromUnlock() {
    // Counted, then picked by a second walk: every seated customer asks, so no list is made.
    auto open = [](const bh::Ref<UnlockedParameters_Cooker>& c) {
        return c && c->AreaStatus == Status::Unlocked;
    };
    const int count =
        static_cast<int>(std::count_if(UnlockedParameters.begin(), UnlockedParameters.end(), open));
    if (count > 0) {
        // The upper bound must be exclusive: n is the number of unlocked cookers to pass over.
        // With entries 1, 3 and 4 unlocked, count is 3; if n is 1, entry 1 lowers it to 0 and
        // entry 3 is picked. Locked entries fail open() first and so leave n alone.
        int n = world().random().range(0, count);
        for (auto& c : UnlockedParameters)
            if (open(c) && n-- == 0) {
                // The production area's own material takes precedence; Production_Item serves a
                // cooker with no area assigned.
                if (c->ProductArea) return c->ProductArea->rawMaterial;
                return c->Production_Item;
            }
    }
    // With nothing unlocked, the first non-empty entry supplies the recipe although it is locked,
    // so an order still names a material.
    for (auto& c : UnlockedParameters)
        if (c) return c->Production_Item;
    bh::Log::error("level data: " + world().pathOf(object()) +
                   ": Level_Base.UnlockedParameters is empty; orders cannot pick a recipe");
    return RawMaterial::None;
}

void Level_Base::Set_StartCoin_Pref(int PrefVal) {
    bh::PlayerPrefs::SetInt(Start_Gift_Coin, PrefVal);
}
int Level_Base::Get_StartCoin_Pref() {
    return bh::PlayerPrefs::GetInt(Start_Gift_Coin);
}
// Without the key the next Start stores 1 again and places the gift stack once more.
void Level_Base::ResetFirstTimeCoin_Prefs() {
    bh::PlayerPrefs::DeleteKey(Start_Gift_Coin);
}

// Clearing first lets this be repeated without duplicates. Entries follow the order of the child
// search, and the real objects' list must come out in the same order because the two pair up by
// position.
void Level_Base::AddGatherAbleItemsToList() {
    All_Objs_GatherAble.clear();
    std::vector<GatherAble_Obj*> found;
    object().getComponentsInChildren(found, true);
    for (GatherAble_Obj* g : found) {
        g->object().setActive(false);
        g->Initialize();
        All_Objs_GatherAble.push_back(g);
    }
}

void Level_Base::Add_Actual_GatherAbleToList() {
    Actual_GatherAble_Objs.clear();
    std::vector<GatherAble_ActualObjs*> found;
    object().getComponentsInChildren(found, true);
    for (GatherAble_ActualObjs* g : found) {
        g->object().setActive(true);
        Actual_GatherAble_Objs.push_back(g);
    }
}

// IsActivated and actual_GatherAble_Counter are run-time state as well as data, so level data can
// set where they start; that is why the counter is also tested for negative values.
BH_REGISTER_COMPONENT(Level_Base) {
    using L = Level_Base;
    type.field("UnlockedParameters", &L::UnlockedParameters);
    type.field("productionArea_Boxes", &L::productionArea_Boxes);
    type.field("LevelCompleteCost", &L::LevelCompleteCost);
    type.field("player_Upgrade_Parameters", &L::player_Upgrade_Parameters);
    type.field("firstTime_CoinStack", &L::firstTime_CoinStack);
    type.field("LevelStart_CoinPos", &L::LevelStart_CoinPos);
    type.field("Far_Cam_Target", &L::Far_Cam_Target);
    type.field("levelComplete_System", &L::levelComplete_System);
    type.field("Start_Gift_Coin", &L::Start_Gift_Coin);
    type.field("objToActivates", &L::objToActivates);
    type.field("All_Objs_GatherAble", &L::All_Objs_GatherAble);
    type.field("Actual_GatherAble_Objs", &L::Actual_GatherAble_Objs);
    type.field("IsActivated", &L::IsActivated);
    type.field("actual_GatherAble_Counter", &L::actual_GatherAble_Counter);
}
