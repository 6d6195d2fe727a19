/*
 * Builds JSON snapshots of a level's end and of the sound and vibration settings, and adds cash to
 * the wallet on request. The handlers that need the world capture the App by reference and ask it
 * for the world on each call, so the App must outlive the commands. Game objects are reached
 * through static instances that are tested before use: a missing pad, pop-up or panel becomes
 * null, false or a default in the answer, while a missing level or wallet raises DriverError.
 * Values from PlayerPrefs stand beside the live ones, so a script can compare the two.
 */
#include "app/CompletionCommands.h"

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Driver.h"
#include "app/EconomyCommands.h"
#include "engine/core/World.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/level/LevelComplete_Celebration.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelComplete_TruckPacking.h"
#include "game/ui/Sound_Manager.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_NewItemPopUp.h"
#include "game/ui/UI_SettingHandler.h"

namespace app {

namespace {

// Null counts as not shown, so callers can pass an optional object without testing it first.
bool shown(const bh::Object* o) {
    return o && o->activeInHierarchy();
}
template <class T>
bool shown(const bh::Ref<T>& c) {
    return c && c->object().activeInHierarchy();
}

// A key that was never stored gives JSON null, which keeps it apart from a stored 0; GetInt alone
// would answer with a number in both cases.
nlohmann::json storedInt(const std::string& key) {
    if (!bh::PlayerPrefs::HasKey(key)) return nullptr;
    return bh::PlayerPrefs::GetInt(key);
}

// Only the level is required. Every other part is looked up on its own, so the answer keeps its
// outer keys when a part is absent.
nlohmann::json completeJson(bh::World& world) {
    Level_Base* level = Level_Base::Instance();
    if (!level) throw DriverError("no level loaded");
    nlohmann::json out;
    // The stored level may be null and is read apart from the static id of the level being played,
    // so the two can differ.
    out["levelIndex"] = storedInt("LevelPref");
    out["playing"] = ostra::LevelManager::currentlevel_ID;
    out["scene"] = world.pathOf(level->object());
    // Start_Gift_Coin holds the PlayerPrefs key, not the flag itself.
    out["giftFlag"] = storedInt(level->Start_Gift_Coin);
    // "remaining" is the pad's live cost, while "stored" is read under a key built from the id of
    // the level being played.
    if (LevelComplete_System* pad = level->levelComplete_System.get()) {
        out["pad"] = {{"path", world.pathOf(pad->object())},
                      {"remaining", pad->CurrentCost},
                      {"total", pad->TotalCost},
                      {"stored", storedInt(LevelComplete_System::remainingCostKey(
                                     ostra::LevelManager::currentlevel_ID))},
                      {"coinsInFlight", pad->coinsInFlight()},
                      {"interacting", pad->Interacting},
                      {"completed", pad->completed()},
                      {"shown", pad->object().activeInHierarchy()}};
    } else {
        out["pad"] = nullptr;
    }
    LevelComplete_Celebration* c = LevelComplete_Celebration::Instance.get();
    // Three words are needed here: "none" tells a level without a celebration object from one
    // whose doors are still closed.
    out["doors"] = c ? (c->doorsOpened() ? "open" : "closed") : "none";
    out["lockGone"] = c ? !c->Lock : false;
    out["walkTimedOut"] = c ? c->walkTimedOut() : false;
    UI_Handler* ui = UI_Handler::Instance();
    out["levelCompletePanel"] = ui ? shown(ui->Level_Complete) : false;
    out["gameplayPanel"] = ui ? shown(ui->GamePlay) : false;
    if (LevelComplete_TruckPacking* p = LevelComplete_TruckPacking::Instance())
        out["packing"] = {{"started", p->started()},
                          {"sent", p->counter},
                          {"landed", p->landed},
                          {"shakes", p->shakes},
                          {"objects", level->Actual_GatherAble_Objs.size()},
                          {"popUpOpened", p->popUpOpened}};
    else
        out["packing"] = nullptr;
    if (UI_NewItemPopUp* pop = UI_NewItemPopUp::Instance()) {
        // An absent icon image gives an empty name instead of a null access.
        std::string icon = pop->newItemIcon ? pop->newItemIcon->sprite.name : "";
        out["popUp"] = {{"shown", shown(pop->MainPanel.get())},
                        {"showings", pop->shownCount},
                        {"icon", icon},
                        {"iconShown", shown(pop->newItemIcon)},
                        {"rewardButton", shown(pop->RewardButton)},
                        {"noThanksButton", shown(pop->NoThanksButton)},
                        {"nextItem", UI_NewItemPopUp::NextItem},
                        {"stored", storedInt(UI_NewItemPopUp::NewItemPref)},
                        {"leaving", pop->leaving()}};
    } else {
        out["popUp"] = nullptr;
    }
    // The single outer key keeps these fields together when Driver::handle merges the members next
    // to "ok".
    return {{"complete", out}};
}

// The key names come from the settings menu when there is one and from the literals otherwise, so
// the command also answers with no UI_Handler. The "stored" object uses those same names as its
// keys.
nlohmann::json settingsJson() {
    UI_Handler* ui = UI_Handler::Instance();
    UI_SettingHandler* menu = ui ? ui->uI_SettingHandler.get() : nullptr;
    const std::string soundKey = menu ? menu->SoundPref : "SoundsPref";
    const std::string vibKey = menu ? menu->VibPref : "VibPref";
    nlohmann::json sounds = nlohmann::json::object();
    // Casts 0 to kEffects - 1 to Effect, so the enum values must run from zero without gaps, and
    // the names must differ or one count would overwrite another.
    for (int i = 0; i < Sound_Manager::kEffects; ++i) {
        auto e = static_cast<Sound_Manager::Effect>(i);
        sounds[Sound_Manager::effectName(e)] = Sound_Manager::playCount(e);
    }
    return {{"sound", UI_SettingHandler::IsSoundActive},
            {"vibration", UI_SettingHandler::IsViberationActive},
            {"stored", {{soundKey, storedInt(soundKey)}, {vibKey, storedInt(vibKey)}}},
            {"menuOpen", menu ? menu->object().activeInHierarchy() : false},
            {"haptics",
             {{"light", bh::Haptics::playCount(bh::HapticImpact::Light)},
              {"medium", bh::Haptics::playCount(bh::HapticImpact::Medium)},
              {"rigid", bh::Haptics::playCount(bh::HapticImpact::Rigid)}}},
            {"sounds", sounds}};
}

}  // namespace

void addCompletionCommands(App& app, Driver& driver) {
    driver.add("complete", "complete",
               [&app](const Driver::Args&) { return completeJson(app.world()); });
    driver.add("settings", "settings", [](const Driver::Args&) { return settingsJson(); });
    driver.add("grantcash", "grantcash <amount>", [&app](const Driver::Args& a) {
        long long amount = Driver::integer(a, 0, "amount");
        // Checked while still a long long, so the cast to int32_t below cannot cut off a large
        // value: 1000000 passes, 0 and 1000001 are refused. The limit is per call, not on the
        // wallet's total.
        if (amount < 1 || amount > 1000000) throw DriverError("amount must be from 1 to 1000000");
        UI_Handler* ui = UI_Handler::Instance();
        GameplayCurrency* w = ui ? ui->_GameplayCurrency.get() : nullptr;
        if (!w) throw DriverError("no wallet: the game scene is not loaded");
        w->AddCash(static_cast<int32_t>(amount));
        return cashJson(app.world());
    });
}

}  // namespace app
