// Loading the shipped levels: parse and build Level_01 and the largest level, Level_05, as the
// level loader does (additively over an empty world). Target: the largest under 20 ms.
//
//   bench_level_load
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"

static void loadLevel(benchmark::State& state, const char* name) {
    bh::World world;
    bh::Log::setLevel(bh::LogLevel::Off);
    size_t objects = 0;
    for (auto _ : state) {
        auto scene = bh::SceneLoader::load(world, name, 2);
        if (!scene) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        state.PauseTiming();
        objects = world.objectCount();
        world.unloadScene(**scene, true);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

static void BM_LoadLevel01(benchmark::State& state) {
    loadLevel(state, "Level_01");
}
static void BM_LoadLevel05(benchmark::State& state) {
    loadLevel(state, "Level_05");
}
BENCHMARK(BM_LoadLevel01)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLevel05)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
