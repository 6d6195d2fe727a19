// Animator parameter traffic: 200 animated characters, each frame writing a speed float and a
// walking bool and reading them back the way a renderer would, plus one state change per
// character every 60 frames. Allocations per frame are counted after a warm-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace {

constexpr int kCharacters = 200;
constexpr double kFrame = 1.0 / 60.0;

void BM_AnimatorFrame200(benchmark::State& state) {
    bh::World world;
    std::vector<bh::Animator*> animators;
    for (int i = 0; i < kCharacters; ++i) {
        auto* a = world.createObject("character").addComponent<bh::Animator>();
        a->SetFloat("Verticle", 0);
        a->SetFloat("Blend", 0);
        a->SetBool("IsWalking", false);
        a->SetBool("Idle", true);
        a->SetTrigger("ShakeBody");
        animators.push_back(a);
    }
    const char* states[] = {"Idle_State", "Walk_State"};
    int64_t frame = 0;
    float sink = 0;
    auto runFrame = [&] {
        for (size_t i = 0; i < animators.size(); ++i) {
            bh::Animator* a = animators[i];
            const float speed = static_cast<float>((frame + static_cast<int64_t>(i)) % 10);
            a->SetFloat("Verticle", speed);
            a->SetFloat("Blend", speed * 0.1f);
            a->SetBool("IsWalking", speed > 0.5f);
            if ((frame + static_cast<int64_t>(i)) % 60 == 0) a->Play(states[(frame / 60) % 2]);
            sink +=
                a->GetFloat("Verticle") + a->GetFloat("Blend") + (a->GetBool("IsWalking") ? 1 : 0);
        }
        world.tick(kFrame);
        ++frame;
    };
    for (int i = 0; i < 180; ++i) runFrame();  // warm-up: every state name seen once

    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) runFrame();
    BENCH_COUNT_ALLOCS_END(state);
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AnimatorFrame200);

}  // namespace

BENCHMARK_MAIN();
