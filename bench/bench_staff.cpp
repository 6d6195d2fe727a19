// The largest level (Level_05) run by its hired helpers: every cooker, table, waiter and box
// worker bought, the box truck supplying the pile, the box worker feeding the cookers, the
// waiters carrying products to the tables and the bin, customers eating and leaving; the coin
// stacks are collected a second after they appear (nobody else plays). One iteration is one
// simulated frame (1/60 s) after fifty minutes of warm-up (every pool at its peak). Counters:
// allocations per frame, the groups served, the helpers' errands, the walks they gave up and the
// products thrown away in the measured frames.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/Level5Scene.h"
#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/PoolingManager.h"
#include "game/core/ProductPooling_Coins.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/GarbageSystem.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/staff/Staff_Base.h"
#include "game/ui/UI_Handler.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class StaffedRoom {
  public:
    StaffedRoom() {
        bh::Log::setLevel(bh::LogLevel::Off);
        for (const char* key :
             {"BoxesPicked_Pref", "PickUp_CookedBurger_Pref", "DeliverBoxToCooker_Pref"})
            bh::PlayerPrefs::SetInt(key, 1);
        context_.assets().setRoot(BUNHOUSE_SOURCE_DIR "/assets");
        world_ = std::make_unique<bh::World>(context_, 7);
        bh::Object* levelObj = benchlevel::openLevel5(*world_);
        ok = levelObj != nullptr;
        if (!ok) return;
        benchlevel::unlockEveryArea(*world_);
        benchlevel::addGameplayUi(*world_, *levelObj);
        world_->tick(kFrame);
        for (Table_Base* t : benchlevel::tables(*world_)) tables_.push_back({t, -1});
        world_->forEachObject([&](bh::Object& o) {
            if (auto* s = o.getComponent<Staff_Base>()) helpers_.push_back(s);
            return true;
        });
        ok = !tables_.empty() && helpers_.size() == 3;
    }

    void frame() {
        const double now = world_->time().time;
        for (Table& t : tables_) {
            bh::Object* coins = t.table->coinStack();
            if (!coins) {
                t.stackSeen = -1;
                continue;
            }
            if (t.stackSeen < 0) t.stackSeen = now;
            if (now - t.stackSeen < 1.0) continue;
            CoinStackTrigger* trigger = coins->getComponent<CoinStackTrigger>();
            t.table->addCoinToPlayerCurrency();
            if (ProductPooling_Coins* pool =
                    PoolingManager::Instance()->coinPoolFor(trigger->coinStack_Type))
                pool->AddToFreePool(*coins);
            t.table->RequestNewCustomer();
        }
        world_->tick(kFrame);
    }
    long groups() const {
        long n = 0;
        for (const Table& t : tables_) n += t.table->groupsDismissed();
        return n;
    }
    long long errands() const {
        long long n = 0;
        for (Staff_Base* s : helpers_) n += s->errandCount();
        return n;
    }
    long long unreachable() const {
        long long n = 0;
        for (Staff_Base* s : helpers_) n += s->unreachableCount();
        return n;
    }
    long long thrown() const {
        GarbageSystem* g = ReferenceManager::Instance()->garbageSystem.get();
        return g ? g->thrownCount() : 0;
    }
    /// Takes the level's progress holder away, so that no change is saved from then on.
    void dropProgressHolder() {
        if (LevelDataHolder_ForDatabase* h = LevelDataHolder_ForDatabase::Instance())
            world_->destroy(*h);
        for (int i = 0; i < 60; ++i) frame();
    }
    bh::World& world() { return *world_; }
    bool ok = false;

  private:
    struct Table {
        Table_Base* table;
        double stackSeen;
    };
    bh::Context context_;  // current from its making: the set-up above works on it
    std::unique_ptr<bh::World> world_;
    std::vector<Table> tables_;
    std::vector<Staff_Base*> helpers_;
};

void BM_StaffedLevel5(benchmark::State& state) {
    StaffedRoom room;
    if (!room.ok) {
        state.SkipWithError("Level_05 did not load with its tables and helpers");
        return;
    }
    for (int i = 0; i < 50 * 60 * 60; ++i) room.frame();  // fifty simulated minutes of warm-up
    if (state.range(0) == 0) room.dropProgressHolder();
    const long groupsBefore = room.groups();
    const long long errandsBefore = room.errands(), thrownBefore = room.thrown();
    const long long unreachableBefore = room.unreachable();
    const size_t objectsBefore = room.world().objectCount();
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) room.frame();
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["groups_served"] = static_cast<double>(room.groups() - groupsBefore);
    state.counters["errands"] = static_cast<double>(room.errands() - errandsBefore);
    state.counters["unreachable"] = static_cast<double>(room.unreachable() - unreachableBefore);
    state.counters["thrown_away"] = static_cast<double>(room.thrown() - thrownBefore);
    state.counters["new_objects"] =
        static_cast<double>(room.world().objectCount()) - static_cast<double>(objectsBefore);
}
// Argument 1: as played, every shelf change saved to the progress files (a JSON document
// written whole each time). Argument 0: the same without the progress holder, which leaves the
// simulation's own cost and allocations.
BENCHMARK(BM_StaffedLevel5)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace

BENCHMARK_MAIN();
