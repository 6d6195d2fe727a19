// Navigation on the largest level's layout (level 5: a 30 x 24 m restaurant with its walls and
// 17 pieces of furniture, and the 70 x 10 m street in front):
//  - BM_BuildLargestLevel: building the whole mesh from the scene.
//  - BM_Crowd40: one crowd frame (1/60 s) with 40 agents walking across the level; each agent
//    that arrives is sent to the next of a fixed ring of far-apart points, so all keep walking.
//    Allocations per frame are counted after a warm-up.
//  - BM_PathQuery: one corner path from the entrance to the back of the kitchen.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace {

using bh::Vec3;

constexpr float kWidth = 30, kDepth = 24;
constexpr double kFrame = 1.0 / 60.0;

struct Furniture {
    Vec3 pos;
    Vec3 size;
};

// Positions from the level layout; sizes are those of the furniture looks.
const Furniture kFurniture[] = {
    {{0, 0, 4}, {4, 1, 1.2f}},
    {{-7, 0, 4}, {4, 1, 1.2f}},
    {{7, 0, 4}, {4, 1, 1.2f}},
    {{-8, 0, 10.5f}, {2, 1.4f, 1.6f}},
    {{-4, 0, 10.5f}, {2, 1.4f, 1.6f}},
    {{0, 0, 10.5f}, {2, 1.4f, 1.6f}},
    {{4, 0, 10.5f}, {2, 1.4f, 1.6f}},
    {{9, 0, -2}, {1.6f, 0.8f, 1.6f}},
    {{4, 0, -4.5f}, {1.6f, 0.8f, 1.6f}},
    {{-1, 0, -2}, {1.6f, 0.8f, 1.6f}},
    {{-6, 0, -4.5f}, {1.6f, 0.8f, 1.6f}},
    {{-11, 0, -2}, {1.6f, 0.8f, 1.6f}},
    {{-12.5f, 0, 9}, {1.6f, 0.4f, 1.6f}},
    {{12.5f, 0, 10.8f}, {2.4f, 2, 0.6f}},
    {{13.5f, 0, 4}, {0.8f, 1, 0.8f}},
    {{-13.8f, 0, -8.8f}, {0.7f, 1.2f, 0.7f}},
    {{13.8f, 0, -8.8f}, {0.7f, 1.2f, 0.7f}},
};

void box(bh::World& w, const char* name, Vec3 pos, Vec3 size) {
    w.beginConstruction();
    bh::Object& o = w.createObject(name);
    o.localPosition = pos;
    auto* b = o.addComponent<bh::NavObstacle>();
    b->size = size;
    b->center = {0, size.y * 0.5f, 0};
    w.endConstruction(&o);
}

void floor(bh::World& w, const char* name, Vec3 pos, float sx, float sz) {
    w.beginConstruction();
    bh::Object& o = w.createObject(name);
    o.localPosition = pos;
    o.addComponent<bh::NavSurface>()->size = {sx, 0, sz};
    w.endConstruction(&o);
}

/// The largest level's walkable layout in `w`.
void largestLevel(bh::World& w) {
    w.createScene("Level_05");
    const float hw = kWidth / 2, hd = kDepth / 2, wallH = 1.6f, t = 0.3f;
    floor(w, "Floor", {0, 0, 0}, kWidth, kDepth);
    // The street touches the front wall line, so the truck outside can be walked to.
    floor(w, "Street", {0, 0, -hd - 5}, kWidth + 40, 10);
    box(w, "Wall_Back", {0, 0, hd}, {kWidth + t, wallH, t});
    box(w, "Wall_Left", {-hw, 0, 0}, {t, wallH, kDepth});
    box(w, "Wall_Right", {hw, 0, 0}, {t, wallH, kDepth});
    box(w, "Wall_Front_L", {-(hw + 2) / 2, 0, -hd}, {hw - 2, wallH, t});
    box(w, "Wall_Front_R", {(hw + 2) / 2, 0, -hd}, {hw - 2, wallH, t});
    for (const Furniture& f : kFurniture) box(w, "Furniture", f.pos, f.size);
}

// Far-apart points: the street, the dining room, the kitchen, the corners.
const Vec3 kRing[] = {{-25, 0, -19}, {12, 0, 7}, {-12, 0, -9}, {25, 0, -17},
                      {-13, 0, 7},   {8, 0, -9}, {0, 0, -20},  {2, 0, 8}};
constexpr int kRingSize = sizeof(kRing) / sizeof(kRing[0]);

void BM_BuildLargestLevel(benchmark::State& state) {
    bh::World w;
    largestLevel(w);
    bh::NavMesh& nav = w.system<bh::NavMesh>();
    for (auto _ : state) {
        bool ok = nav.build();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["tiles"] = nav.tileCount();
}
BENCHMARK(BM_BuildLargestLevel)->Unit(benchmark::kMillisecond);

void BM_Crowd40(benchmark::State& state) {
    bh::World w;
    largestLevel(w);
    bh::NavMesh& nav = w.system<bh::NavMesh>();
    nav.build();
    std::vector<bh::NavMeshAgent*> agents;
    std::vector<int> next;
    for (int i = 0; i < 40; ++i) {
        w.beginConstruction();
        bh::Object& o = w.createObject("Agent");
        o.localPosition = kRing[i % kRingSize] + Vec3{float(i / kRingSize) * 0.9f, 0, 0};
        auto* a = o.addComponent<bh::NavMeshAgent>();
        a->radius = 0.4f;
        a->stoppingDistance = 0.5f;
        a->updateRotation = false;
        w.endConstruction(&o);
        agents.push_back(a);
        next.push_back((i + 3) % kRingSize);
        a->SetDestination(kRing[next.back()]);
    }
    auto frame = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            bh::NavMeshAgent* a = agents[i];
            if (a->hasPath() && !a->pathPending() &&
                a->remainingDistance() <= a->stoppingDistance + 1.0f) {
                next[i] = (next[i] + 3) % kRingSize;
                a->SetDestination(kRing[next[i]]);
            }
        }
        nav.update(static_cast<float>(kFrame));
    };
    for (int i = 0; i < 600; ++i) frame();  // warm-up: paths planned, pools grown
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) frame();
    BENCH_COUNT_ALLOCS_END(state);
    int walking = 0;
    for (bh::NavMeshAgent* a : agents) walking += a->velocity().length() > 0.5f;
    state.counters["walking"] = walking;
}
BENCHMARK(BM_Crowd40)->Unit(benchmark::kMicrosecond);

void BM_PathQuery(benchmark::State& state) {
    bh::World w;
    largestLevel(w);
    bh::NavMesh& nav = w.system<bh::NavMesh>();
    nav.build();
    std::vector<Vec3> corners;
    corners.reserve(64);
    for (auto _ : state) {
        auto st = nav.findPath({-25, 0, -19}, {-13, 0, 11}, corners);
        benchmark::DoNotOptimize(st);
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathQuery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
