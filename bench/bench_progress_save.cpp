// What a save of the progress files costs. Saves come with every landed paying coin and every
// shelf change, so they must stay well under a millisecond. The heaviest case: every file of the
// largest level (level 5: six tables, four cookers, the box pile, the player) written in one go,
// each to a temporary file, flushed to the disk and renamed into place. The first benchmark
// measures only the text (what a save costs before the disk); the second one landed-coin save
// (the unlock file); the third all five files, with a change in each file that has stations (the
// staff's files of a level without staff hold no records and are not rewritten unchanged).
// A save only asks for its file; these wait for the writes (flushSaves), the whole cost, which
// the game pays off the main thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/LevelManager.h"
#include "game/progression/Player_Upgrade_Parameters.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Base.h"

namespace {

using Kind = LevelDataHolder_ForDatabase::Kind;

std::filesystem::path makeFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bh-bench-save-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path();
    return tmpl;
}

class Level5 {
  public:
    Level5() : dir_(makeFolder()) {
        bh::Log::setLevel(bh::LogLevel::Off);
        context_.assets().setRoot(BUNHOUSE_SOURCE_DIR "/assets");
        bh::PlayerPrefs::open(dir_);
        ostra::LevelManager::currentlevel_ID = 4;
        world_ = std::make_unique<bh::World>(context_, 3);
        ok = world_->system<bh::SceneManager>().loadScene("Level_05", bh::LoadMode::Single).ok();
        if (!ok) return;
        world_->tick(1.0 / 60.0);  // the level root reads the (missing) files
        holder = LevelDataHolder_ForDatabase::Instance();
        ok = holder && !holder->unlockedParameters_Bases_of_Level.empty();
    }
    ~Level5() {
        world_.reset();
        bh::PlayerPrefs::close();
        std::filesystem::remove_all(dir_);
    }
    /// A landed coin's change: the first locked area's price falls by one.
    void pay() {
        for (auto& a : holder->unlockedParameters_Bases_of_Level)
            if (a && a->AreaStatus == Status::Locked) {
                a->Area_Unlock_Cost = a->Area_Unlock_Cost > 1 ? a->Area_Unlock_Cost - 1 : 600;
                return;
            }
    }
    /// A change in every file with stations: a price, a shelf count, the player's price.
    void changeEverything(int i) {
        pay();
        for (auto& l : holder->productionArea_Upgrades)
            if (l) l->current_upgrade_Orders.CurrentActive_Products = i % 4;
        for (auto& p : holder->player_Upgrade_Parameters)
            if (p) p->current_player_upgrade_Orders.Curr_UpgradationCost = 1 + i % 40;
    }
    bool ok = false;
    LevelDataHolder_ForDatabase* holder = nullptr;

  private:
    bh::Context context_;
    std::filesystem::path dir_;
    std::unique_ptr<bh::World> world_;
};

void BM_ProgressTextOfEveryFile(benchmark::State& state) {
    Level5 l;
    if (!l.ok) return state.SkipWithError("level 5 did not load with its progress holder");
    size_t bytes = 0;
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) {
        l.pay();
        bytes = 0;
        for (int k = 0; k < LevelDataHolder_ForDatabase::kKinds; ++k)
            bytes += l.holder->fileText(static_cast<Kind>(k)).size();
    }
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ProgressTextOfEveryFile)->Unit(benchmark::kMicrosecond);

void BM_LandedCoinSave(benchmark::State& state) {
    Level5 l;
    if (!l.ok) return state.SkipWithError("level 5 did not load with its progress holder");
    l.holder->flushSaves();  // the start's own saves counted first
    int before = l.holder->saveCount(Kind::Unlock);
    for (auto _ : state) {
        l.pay();
        l.holder->Save_UnlockPrems();
        l.holder->flushSaves();  // written and on the disk, as a save was before it was queued
    }
    if (l.holder->saveCount(Kind::Unlock) - before != static_cast<int>(state.iterations()))
        state.SkipWithError("a save failed");
}
BENCHMARK(BM_LandedCoinSave)->Unit(benchmark::kMicrosecond);

void BM_HeaviestSaveEveryFileOfLevel5(benchmark::State& state) {
    Level5 l;
    if (!l.ok) return state.SkipWithError("level 5 did not load with its progress holder");
    int i = 0;
    for (auto _ : state) {
        l.changeEverything(++i);
        l.holder->Save_UnlockPrems();
        l.holder->Save_UgradePrems();
        l.holder->Save_Player_UgradePrems();
        l.holder->Save_Waiter_UgradePrems();
        l.holder->Save_Worker_UgradePrems();
        l.holder->flushSaves();
    }
}
BENCHMARK(BM_HeaviestSaveEveryFileOfLevel5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
