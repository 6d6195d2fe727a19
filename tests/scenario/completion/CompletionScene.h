#pragma once
// A level opened by the game scene as a player meets it (the start truck unloads, the reveal
// runs), with helpers to pay its completion price and to watch the end of the level.
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ReferenceManager.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/LevelComplete_Celebration.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelComplete_TruckPacking.h"
#include "game/player/ProductReciever_Base.h"
#include "game/ui/UI_Handler.h"
#include "game/ui/UI_NewItemPopUp.h"
#include "tests/game/GameFixture.h"

class CompletionScene : public GameFixture {
  protected:
    /// Opens the game scene on saved level `level` (1-based) and runs its start to the end.
    void start(int level, uint64_t seed = 1) {
        bh::PlayerPrefs::SetInt("LevelPref", level - 1);
        openGame(seed);
        ASSERT_TRUE(runUntil(
            [] {
                Level_Base* l = Level_Base::Instance();
                return l && l->startSequencesCount > 0;
            },
            60));
        runFor(5);
    }
    Level_Base& level() const { return *Level_Base::Instance(); }
    LevelComplete_System& pad() const { return *level().levelComplete_System; }
    LevelComplete_Celebration& party() const { return *LevelComplete_Celebration::Instance; }
    LevelComplete_TruckPacking& packing() const { return *LevelComplete_TruckPacking::Instance(); }
    UI_NewItemPopUp& popUp() const { return *UI_NewItemPopUp::Instance(); }
    GameplayCurrency& wallet() const { return *UI_Handler::Instance()->_GameplayCurrency; }
    bh::Object& player() const { return ReferenceManager::Instance()->item_Reciever->object(); }
    static int levelPref() { return bh::PlayerPrefs::GetInt("LevelPref", -1); }

    void giveCash(int amount) {
        wallet().CashAmount = amount;
        wallet().UpdateCashPref();
    }
    void standOnPad() { player().setPosition(pad().object().position()); }
    void away() { player().setPosition(bh::Vec3{0, 0, -60}); }
    /// Pays the whole price and runs until the doors open.
    void complete() {
        giveCash(2 * level().LevelCompleteCost + 100);
        standOnPad();
        ASSERT_TRUE(runUntil([&] { return party().doorsOpened(); }, 60));
    }
};
