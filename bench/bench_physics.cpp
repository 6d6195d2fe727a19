// Physics step cost: a restaurant-sized scene of boxes, spheres and capsules with trigger pads,
// some colliders moving every step, one frame of one physics step per iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace bh;

namespace {

/// Walks its object round a circle, as characters wander between stations.
class Walker : public Component {
  public:
    Vec3 centre;
    float radius = 2, speed = 1.5f, phase = 0;
    void FixedUpdate() override {
        phase += speed / radius * world().time().deltaTime;
        object().localPosition = centre + Vec3{std::cos(phase), 0, std::sin(phase)} * radius;
    }
};

/// A station's trigger hooks: counts what it is told, as a pad's interaction check would.
class Station : public Component {
  public:
    int64_t events = 0;
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider& other) override { events += other.compareTag("Player"); }
    void OnTriggerExit(Collider&) override { ++events; }
};

/// `count` colliders spread over a square whose area grows with the count (200 per 30 x 30 m):
/// 20% trigger pads, 20% walkers (capsules and spheres, a few with kinematic bodies), the rest
/// static props, plus one floor under everything.
std::unique_ptr<World> buildScene(int count) {
    auto w = std::make_unique<World>(7);
    Random rnd(99);
    const float side = 30.0f * std::sqrt(static_cast<float>(count) / 200.0f);
    auto spot = [&] { return Vec3{rnd.range(0.0f, side), 0, rnd.range(0.0f, side)}; };
    Object& floor = w->createObject("Floor");
    floor.localPosition = {side / 2, -0.5f, side / 2};
    floor.addComponent<BoxCollider>()->size = {side, 1, side};
    for (int i = 1; i < count; ++i) {
        Object& o = w->createObject("c" + std::to_string(i));
        const int kind = i % 10;
        if (kind < 2) {  // trigger pads
            o.localPosition = spot() + Vec3{0, 0.5f, 0};
            o.setEulerAngles({0, rnd.range(0.0f, 90.0f), 0});
            if (kind == 0) {
                auto* b = o.addComponent<BoxCollider>();
                b->size = {2, 1, 2};
                b->isTrigger = true;
            } else {
                auto* s = o.addComponent<SphereCollider>();
                s->radius = 1.2f;
                s->isTrigger = true;
            }
            o.addComponent<Station>();
        } else if (kind < 4) {  // walkers
            o.tag = "Player";
            auto* walker = o.addComponent<Walker>();
            walker->centre = spot() + Vec3{0, 1, 0};
            walker->phase = rnd.range(0.0f, 6.28f);
            if (kind == 2) {
                o.addComponent<CapsuleCollider>();
                o.addComponent<Rigidbody>()->isKinematic = true;
            } else {
                o.addComponent<SphereCollider>()->radius = 0.4f;
            }
        } else {  // props: tables, crates, posts
            o.localPosition = spot() + Vec3{0, 0.5f, 0};
            o.setEulerAngles({0, rnd.range(0.0f, 360.0f), 0});
            if (kind < 8) {
                o.addComponent<BoxCollider>()->size = {rnd.range(0.5f, 2.0f), 1,
                                                       rnd.range(0.5f, 2.0f)};
            } else if (kind == 8) {
                o.addComponent<SphereCollider>()->radius = 0.5f;
            } else {
                o.addComponent<CapsuleCollider>()->radius = 0.3f;
            }
        }
    }
    // Warm up: contact lists and scratch space reach their working sizes.
    for (int i = 0; i < 100; ++i) w->tick(0.02);
    return w;
}

void runSteps(benchmark::State& state, World& w) {
    Physics& physics = w.system<Physics>();
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) w.tick(0.02);
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
}

/// The target scene: 200 colliders, 40 of them triggers, 40 moving.
void BM_PhysicsStep200(benchmark::State& state) {
    auto w = buildScene(200);
    runSteps(state, *w);
}
BENCHMARK(BM_PhysicsStep200)->Unit(benchmark::kMicrosecond);

/// The same density at growing counts, stepping the physics alone (the walkers are moved by
/// the loop): the cost per step should grow about linearly.
void BM_PhysicsScaling(benchmark::State& state) {
    auto w = buildScene(static_cast<int>(state.range(0)));
    Physics& physics = w->system<Physics>();
    std::vector<Walker*> walkers = w->findObjectsOfType<Walker>();
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) {
        for (Walker* k : walkers) k->FixedUpdate();
        physics.step(0.02f);
    }
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["contacts"] = static_cast<double>(physics.contactCount());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PhysicsScaling)
    ->Arg(200)
    ->Arg(800)
    ->Arg(3200)
    ->Arg(12800)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

/// The ground probe and the falling-floor query against the 200-collider scene.
void BM_PhysicsQueries200(benchmark::State& state) {
    auto w = buildScene(200);
    Physics& physics = w->system<Physics>();
    std::vector<Collider*> found;
    found.reserve(64);
    RaycastHit hit;
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            physics.raycast({10, 2, 10}, {0, -1, 0}, 3, Physics::kAllLayers, hit));
        benchmark::DoNotOptimize(
            physics.overlapSphere({15, 0.5f, 15}, 3, Physics::kAllLayers, found));
    }
    BENCH_COUNT_ALLOCS_END(state);
}
BENCHMARK(BM_PhysicsQueries200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
