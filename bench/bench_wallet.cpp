// What a change of the balance costs the wallet: the save under "Cash_pref" (the store in
// memory), the read-back and the next-level hint, in the game scene with level 5 loaded. The
// heaviest case: every change crosses the completion cost (the hint is shown or hidden each time
// and the guide path redrawn) and the preference store holds 400 keys. One iteration is one
// earning and one spending, so two saves. The store reaches the disk when the application
// flushes it (at most once a second); the second benchmark writes it after every change, the
// worst a disk write could add.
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
#include "game/economy/GameplayCurrency.h"
#include "game/level/LevelComplete_System.h"
#include "game/level/Level_Base.h"
#include "game/level/Tutorial_Manager.h"
#include "game/ui/UI_Handler.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

std::filesystem::path makeFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bh-bench-wallet-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path();
    return tmpl;
}

class Game {
  public:
    Game() : dir_(makeFolder()) {
        bh::Log::setLevel(bh::LogLevel::Off);
        context_.assets().setRoot(BUNHOUSE_SOURCE_DIR "/assets");
        bh::PlayerPrefs::open(dir_);
        for (int i = 0; i < 400; ++i)
            bh::PlayerPrefs::SetInt("Progress_Key_" + std::to_string(i), i);
        bh::PlayerPrefs::SetInt("LevelPref", 4);
        world_ = std::make_unique<bh::World>(context_, 3);
        ok = world_->system<bh::SceneManager>().loadScene("Game", bh::LoadMode::Single).ok();
        if (!ok) return;
        world_->tick(kFrame);
        level = Level_Base::Instance();
        UI_Handler* ui = UI_Handler::Instance();
        wallet = ui ? ui->_GameplayCurrency.get() : nullptr;
        ok = level && wallet;
        if (!ok) return;
        // A guide and a completion pad, so that the hint draws its path.
        bh::Object& root = level->object();
        world_->createObject("Guide", &root).addComponent<Tutorial_Manager>();
        level->levelComplete_System =
            world_->createObject("Pad", &root).addComponent<LevelComplete_System>();
        world_->tick(kFrame);
        wallet->CashAmount = level->LevelCompleteCost - 1;
        wallet->UpdateCashPref();
    }
    ~Game() {
        world_.reset();
        bh::PlayerPrefs::close();
        std::filesystem::remove_all(dir_);
    }
    bool ok = false;
    Level_Base* level = nullptr;
    GameplayCurrency* wallet = nullptr;

  private:
    bh::Context context_;  // current from its making: the set-up above works on it
    std::filesystem::path dir_;
    std::unique_ptr<bh::World> world_;
};

void BM_WalletChangeCrossingTheCompletionCost(benchmark::State& state) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("the game scene did not load with level 5 and its wallet");
        return;
    }
    GameplayCurrency& w = *g.wallet;
    for (int i = 0; i < 64; ++i) {  // warm-up: the counter's sequence records exist
        w.AddCash(1);
        w.SubtractCash(1);
    }
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) {
        w.AddCash(1);       // reaches the cost: the hint shows
        w.SubtractCash(1);  // below it again: the hint hides
    }
    BENCH_COUNT_ALLOCS_END(state);
    if (w.CashAmount != g.level->LevelCompleteCost - 1) state.SkipWithError("cash drifted");
}
BENCHMARK(BM_WalletChangeCrossingTheCompletionCost)->Unit(benchmark::kMicrosecond);

void BM_WalletChangeWrittenToDisk(benchmark::State& state) {
    Game g;
    if (!g.ok) {
        state.SkipWithError("the game scene did not load with level 5 and its wallet");
        return;
    }
    GameplayCurrency& w = *g.wallet;
    for (auto _ : state) {
        w.AddCash(1);
        if (!bh::PlayerPrefs::flushIfDirty()) state.SkipWithError("save failed");
        w.SubtractCash(1);
        if (!bh::PlayerPrefs::flushIfDirty()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_WalletChangeWrittenToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
