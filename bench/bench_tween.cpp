// Tween system throughput: 10,000 live tweens advanced by one world frame (1/60 s) per
// iteration, on root objects, in a mix of the kinds the game uses; and 64,000 float-field
// tweens. The tweens loop forever, so the sets stay whole; allocations per frame are counted
// after a warm-up, and per_tween is the frame's time over the tweens in it (seconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kFrame = 1.0 / 60.0;

void startTween(bh::Object& o, int i) {
    const float d = 1.0f + static_cast<float>(i % 7) * 0.25f;
    const bh::Vec3 p{static_cast<float>(i % 100), 0, static_cast<float>(i / 100)};
    bh::TweenHandle h;
    switch (i % 6) {
        case 0:
            h = bh::tween::move(o, p + bh::Vec3{0, 2, 0}, d);
            break;
        case 1:
            h = bh::tween::jump(o, p + bh::Vec3{1, 0, 1}, 2, 1, d).ease(bh::Ease::OutCubic);
            break;
        case 2:
            h = bh::tween::punchScale(o, {1, 1, 1}, d, 10, 1);
            break;
        case 3:
            h = bh::tween::scaleTo(o, 2.0f, d).ease(bh::Ease::InOutBack);
            break;
        case 4:
            h = bh::tween::localRotate(o, bh::Vec3{0, 180, 30}, d);
            break;
        case 5:
            h = bh::tween::localMove(o, p + bh::Vec3{0, 0, 3}, d)
                    .curve(bh::AnimationCurve::easeInOut(0, 0, 1, 1));
            break;
    }
    h.loops(-1, bh::LoopType::Yoyo).onComplete([&o] { o.setActive(false); });
}

void BM_TweenFrame10k(benchmark::State& state) {
    bh::World world;
    std::vector<bh::Object*> objects;
    objects.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        bh::Object& o = world.createObject("o");
        objects.push_back(&o);
        startTween(o, i);
    }
    for (int i = 0; i < 120; ++i) world.tick(kFrame);  // warm-up
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) world.tick(kFrame);
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["live_tweens"] = static_cast<double>(world.system<bh::Tweens>().activeCount());
    state.counters["per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenFrame10k)->Unit(benchmark::kMillisecond);

// The same frame with all 10,000 tweens of one kind of the mix (the argument: 0 move, 1 jump,
// 2 punch scale, 3 scale, 4 local rotation, 5 curve local move), to see what each costs.
void BM_TweenOneKind(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    bh::World world;
    for (int i = 0; i < kTweens; ++i) startTween(world.createObject("o"), 6 * i + kind);
    for (int i = 0; i < 120; ++i) world.tick(kFrame);  // warm-up
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) world.tick(kFrame);
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["per_tween"] = benchmark::Counter(
        kTweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenOneKind)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// The frame of the same world with its 10,000 objects and no tween: what the tween figures
// above include besides the tweens.
void BM_FrameNoTweens(benchmark::State& state) {
    bh::World world;
    for (int i = 0; i < kTweens; ++i) world.createObject("o");
    world.system<bh::Tweens>();
    for (int i = 0; i < 120; ++i) world.tick(kFrame);
    for (auto _ : state) world.tick(kFrame);
}
BENCHMARK(BM_FrameNoTweens)->Unit(benchmark::kMicrosecond);

// The shape of the published tween-library figures: 64,000 tweens of a float field, out-quad,
// looping, one world frame per iteration (the frame of an otherwise empty world around them).
void BM_FloatTween64k(benchmark::State& state) {
    constexpr int kFloats = 64000;
    bh::World world;
    std::vector<float> values(kFloats, 0.0f);
    for (int i = 0; i < kFloats; ++i)
        bh::tween::to(world, values[static_cast<size_t>(i)], 1.0f + static_cast<float>(i % 10),
                      1.0f + static_cast<float>(i % 7) * 0.25f)
            .ease(bh::Ease::OutQuad)
            .loops(-1);
    for (int i = 0; i < 120; ++i) world.tick(kFrame);  // warm-up
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) world.tick(kFrame);
    BENCH_COUNT_ALLOCS_END(state);
    benchmark::DoNotOptimize(values.data());
    state.counters["live_tweens"] = static_cast<double>(world.system<bh::Tweens>().activeCount());
    state.counters["per_tween"] = benchmark::Counter(
        kFloats, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FloatTween64k)->Unit(benchmark::kMillisecond);

// Steady churn: every frame 100 short flights end (running their callbacks) and 100 new ones
// start, like items handed between stations; shows that making tweens allocates nothing either.
void BM_TweenChurn(benchmark::State& state) {
    bh::World world;
    std::vector<bh::Object*> objects;
    for (int i = 0; i < 3000; ++i) objects.push_back(&world.createObject("item"));
    int landed = 0;
    size_t next = 0;
    auto launch = [&] {
        for (int i = 0; i < 100; ++i) {
            bh::Object& o = *objects[next++ % objects.size()];
            bh::tween::move(o, {1, 2, 3}, 0.5f).ease(bh::Ease::InOutCubic).onComplete([&landed] {
                ++landed;
            });
        }
    };
    for (int i = 0; i < 120; ++i) {
        launch();
        world.tick(kFrame);
    }
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) {
        launch();
        world.tick(kFrame);
    }
    BENCH_COUNT_ALLOCS_END(state);
    benchmark::DoNotOptimize(landed);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
