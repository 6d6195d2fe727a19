#pragma once
// A level in the game scene with its helpers: the waiters and box workers hired (their hire
// pads paid) or not, as the test wants, and helpers to read where they are and what they do.
#include <string>
#include <vector>

#include "game/economy/GarbageSystem.h"
#include "game/player/WorkerReciever_In_Player.h"
#include "game/production/ProductionArea_Workers.h"
#include "game/progression/UnlockedParameters_WaiterAI.h"
#include "game/progression/UnlockedParameters_WorkerAI.h"
#include "game/staff/ItemReciver_Waiter_AI.h"
#include "game/staff/WaiterAI_Cooker_Serving.h"
#include "game/staff/WaiterAI_TableServing.h"
#include "game/staff/WorkerAI.h"
#include "tests/scenario/economy/EconomyScene.h"

class StaffScene : public EconomyScene {
  protected:
    StaffScene() { staffHired = true; }

    /// The level in the game scene with its start run through (every area initialised, hired
    /// helpers in play); the box truck keeps the pile supplied. `prepare` runs on the loaded level
    /// before its first frame.
    void start(int level, const std::function<void()>& prepare = {}, uint64_t seed = 1) {
        openInGame(level, seed);
        if (prepare) prepare();
        frame();
        ASSERT_NE(stack(), nullptr);
        away();
        ASSERT_TRUE(runUntil([&] { return levelRoot()->startSequencesCount > 0; }, 30));
        runFor(2.5);
    }

    WaiterAI_TableServing* waiter(int k) const {
        return get<WaiterAI_TableServing>("Staff/Waiter_" + std::to_string(k));
    }
    WaiterAI_Cooker_Serving* boxWorker(int k = 1) const {
        return get<WaiterAI_Cooker_Serving>("Staff/BoxWorker_" + std::to_string(k));
    }
    UnlockedParameters_Base* staffArea(const std::string& name) const {
        return get<UnlockedParameters_Base>("Staff/" + name);
    }
    /// Sets the hire state of one helper's area before the level's first frame.
    void hire(const std::string& area, bool hired) {
        staffArea(area)->AreaStatus = hired ? Status::Unlocked : Status::Locked;
    }
    /// Only cookers whose number is in `open` are bought (before the first frame).
    void openCookers(std::initializer_list<int> open) {
        auto& entries = levelRoot()->UnlockedParameters;
        for (size_t i = 0; i < entries.size(); ++i) {
            bool on = false;
            for (int n : open) on |= n == static_cast<int>(i) + 1;
            entries[i]->AreaStatus = on ? Status::Unlocked : Status::Locked;
        }
    }
    GarbageSystem* bin() const { return ReferenceManager::Instance()->garbageSystem.get(); }
    static ItemReciver_Waiter_AI& carriedBy(Staff_Base& s) { return *s.stack(); }
    static int carriedOf(Staff_Base& s, RawMaterial kind) {
        return static_cast<int>(s.stack()->getAppropriate_Raw_Mat_List(kind).size());
    }
    /// Every hired waiter and box worker in play.
    std::vector<Staff_Base*> helpers() const {
        std::vector<Staff_Base*> out;
        world->forEachObject([&](bh::Object& o) {
            if (auto* s = o.getComponent<Staff_Base>(); s && o.activeInHierarchy())
                out.push_back(s);
            return true;
        });
        return out;
    }
    /// Flies `n` items of `area`'s kind into a helper's stack and waits for them to land.
    void giveTo(Staff_Base& s, ProductionArea_Base& area, int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(carriedBy(s).AddProtuctInPlayer(area, nullptr));
        ASSERT_TRUE(runUntil([&] { return carriedBy(s).inFlightCount() == 0; }, 5));
    }
    static float distance(bh::Vec3 a, bh::Vec3 b) {
        bh::Vec3 d = a - b;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};
