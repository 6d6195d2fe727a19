#pragma once
// A level in the game scene as authored (areas behind their pads), with helpers to stand on a
// pay pad and to watch its payments.
#include <vector>

#include "game/core/ReferenceManager.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/progression/Area_Upgrade_System.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/Player_Upgrade_System.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_Table.h"
#include "tests/scenario/economy/EconomyScene.h"

class ProgressionScene : public EconomyScene {
  protected:
    ProgressionScene() { everyAreaOpen = false; }

    /// The level in the game scene, its start run through (every area initialised).
    /// `prepare` runs on the loaded level before its first frame.
    void start(int level, uint64_t seed = 1, const std::function<void()>& prepare = {}) {
        openInGame(level, seed);
        if (prepare) prepare();
        frame();
        ASSERT_NE(stack(), nullptr);
        parkTruck();
        away();
        ASSERT_TRUE(runUntil([&] { return levelRoot()->startSequencesCount > 0; }, 30));
        runFor(2.5);
    }
    template <class T>
    T& at(const std::string& pathInLevel) const {
        T* t = get<T>(pathInLevel);
        EXPECT_NE(t, nullptr) << pathInLevel;
        return *t;
    }
    NewUnlockSystem& cookerPad(int i) const {
        return at<NewUnlockSystem>("Pads/CookerPad_" + std::to_string(i));
    }
    NewUnlockSystem& tablePad(int k) const {
        return at<NewUnlockSystem>("Pads/TablePad_" + std::to_string(k));
    }
    Area_Upgrade_System& trayPad(int i) const {
        return at<Area_Upgrade_System>("Pads/CookerUpgradePad_" + std::to_string(i));
    }
    Player_Upgrade_System& playerPad() const {
        return at<Player_Upgrade_System>("Pads/PlayerUpgradePad");
    }
    UnlockedParameters_Cooker& cooker(int i) const {
        return at<UnlockedParameters_Cooker>("Cooker_" + std::to_string(i));
    }
    ProductionArea_Upgrade_Parameters& trayLadder(int i) const {
        return at<ProductionArea_Upgrade_Parameters>("Cooker_" + std::to_string(i) + "/Tray");
    }
    /// Sets an area's price (and its pad's) before the level's first frame: the tests of the
    /// payment cadence reason about round prices, whatever the levels' balance asks.
    void price(const std::string& area, NewUnlockSystem& pad, int cost) {
        UnlockedParameters_Base* a = get<UnlockedParameters_Base>(area);
        ASSERT_NE(a, nullptr) << area;
        a->Area_Unlock_Cost = cost;
        pad.TotalCost = pad.CurrentCost = cost;
    }
    /// Level 2 with its second cooker at 120 and its second table at 80.
    void startPricedLevel2() {
        start(2, 1, [&] {
            price("Cooker_2", cookerPad(2), 120);
            price("Furniture/Table_2/DiningTable", tablePad(2), 80);
        });
    }
    void stepOn(PayPad_Base& pad) { player().setPosition(pad.object().position()); }
    /// Stands on `pad` until `done` or `limit` seconds; then steps away.
    bool payUntil(PayPad_Base& pad, const std::function<bool()>& done, double limit) {
        stepOn(pad);
        bool ok = runUntil(done, limit);
        away();
        return ok;
    }
    void setCash(int amount) {
        purse().CashAmount = amount;
        purse().UpdateCashPref();
    }
    /// Physics-step times at which `pad` charged a step, while standing on it for `seconds`;
    /// the first is when the player stepped on (the pad started to count down).
    std::vector<double> chargeTimes(PayPad_Base& pad, double seconds) {
        std::vector<double> out;
        stepOn(pad);
        int before = purse().CashAmount;
        double end = world->time().time + seconds;
        while (world->time().time < end) {
            frame();
            if (out.empty() && pad.Interacting) out.push_back(world->time().fixedTime);
            if (purse().CashAmount != before) out.push_back(world->time().fixedTime);
            before = purse().CashAmount;
        }
        return out;
    }
};
