// The sequence scheduler under load: 1,000 sequences resumed every frame, one world.tick(1/60)
// per iteration. Reports the time per frame and heap allocations per frame after warm-up.
//
//   bench_sequences --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/seq/Sequences.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kPerHost = 4;  // sequences per component, as a busy station would run

struct Host : bh::Component {};

bh::Sequence everyFrame(int64_t* resumes) {
    for (;;) {
        co_await bh::nextFrame();
        ++*resumes;
    }
}

// Alternates the two waits that resume once a frame: a frame, and a frame's worth of seconds.
bh::Sequence frameAndSeconds(int64_t* resumes) {
    for (;;) {
        co_await bh::nextFrame();
        ++*resumes;
        co_await bh::waitSeconds(kFrame);
        ++*resumes;
    }
}

// Every kind of wait in turn, as a game's sequences mix them.
bh::Sequence everyKind(int64_t* resumes, const bool* flag) {
    for (;;) {
        co_await bh::nextFrame();
        ++*resumes;
        co_await bh::waitSeconds(0.05);
        ++*resumes;
        co_await bh::nextPhysicsStep();
        ++*resumes;
        co_await bh::endOfFrame();
        ++*resumes;
        co_await bh::waitRealSeconds(0.02);
        ++*resumes;
        co_await bh::waitUntil([flag] { return *flag; });
        ++*resumes;
    }
}

enum class Load { EveryFrame, FrameAndSeconds, EveryKind };

void run(benchmark::State& state, Load load) {
    const int count = static_cast<int>(state.range(0));
    auto world = std::make_unique<bh::World>(1);
    bh::World& w = *world;
    int64_t resumes = 0;
    bool flag = true;
    std::vector<Host*> hosts;
    for (int i = 0; i < (count + kPerHost - 1) / kPerHost; ++i)
        hosts.push_back(w.createObject("host").addComponent<Host>());
    for (int i = 0; i < count; ++i) {
        Host* h = hosts[i / kPerHost];
        switch (load) {
            case Load::EveryFrame:
                h->startSequence(everyFrame(&resumes));
                break;
            case Load::FrameAndSeconds:
                h->startSequence(frameAndSeconds(&resumes));
                break;
            case Load::EveryKind:
                h->startSequence(everyKind(&resumes, &flag));
                break;
        }
    }
    for (int i = 0; i < 120; ++i) w.tick(kFrame);  // warm-up: every list at its full size

    const int64_t resumesBefore = resumes;
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) w.tick(kFrame);
    BENCH_COUNT_ALLOCS_END(state);

    const double frames = static_cast<double>(state.iterations());
    state.counters["resumes_per_frame"] = static_cast<double>(resumes - resumesBefore) / frames;
    state.counters["running"] = static_cast<double>(w.system<bh::Sequences>().runningCount());
    if (w.system<bh::Sequences>().runningCount() != static_cast<size_t>(count))
        state.SkipWithError("sequences ended early");
}

void BM_Sequences_NextFrame(benchmark::State& state) {
    run(state, Load::EveryFrame);
}
void BM_Sequences_FrameAndSeconds(benchmark::State& state) {
    run(state, Load::FrameAndSeconds);
}
void BM_Sequences_EveryKind(benchmark::State& state) {
    run(state, Load::EveryKind);
}

}  // namespace

BENCHMARK(BM_Sequences_NextFrame)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sequences_FrameAndSeconds)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sequences_EveryKind)->Arg(1000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
