// Gathering a frame for the renderer and laying out the UI, on a restaurant far larger than a
// level: 12 x 12 tables, each with chairs and two animated customers (about 5,000 models), and a
// screen canvas of 200 elements. Allocations per frame are counted after a warm-up; the target
// is 0, and a build well under 4 ms so that 60 frames per second leave the rest to drawing.
#include <benchmark/benchmark.h>

#include "bench/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/RenderList.h"
#include "engine/render/Text3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIText.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Makes one model object with `at` relative to the parent; a null parent puts it at the top level,
// as for the floor. The reference is to the world's own object, not a local copy, so callers can
// keep its address.
bh::Object& part(bh::World& w, bh::Object* parent, bh::ModelShape shape, bh::Vec3 at,
                 bh::Vec3 size) {
    bh::Object& o = w.createObject("part", parent);
    o.localPosition = at;
    auto* m = o.addComponent<bh::Model>();
    m->shape = shape;
    m->size = size;
    return o;
}

// The six parts are children of the root, so they move with it, and the rig holds plain pointers
// to them: they must exist for as long as the rig uses them. Each customer adds seven objects and
// six models.
void character(bh::World& w, bh::Object* parent, bh::Vec3 at) {
    bh::Object& root = w.createObject("Customer", parent);
    root.localPosition = at;
    auto* rig = root.addComponent<bh::CharacterRig>();
    rig->body = &part(w, &root, bh::ModelShape::Capsule, {0, 1, 0}, {0.5f, 0.8f, 0.4f});
    rig->head = &part(w, &root, bh::ModelShape::Sphere, {0, 1.7f, 0}, {0.5f, 0.5f, 0.5f});
    rig->leftArm =
        &part(w, &root, bh::ModelShape::Capsule, {-0.35f, 1.3f, 0}, {0.16f, 0.6f, 0.16f});
    rig->rightArm =
        &part(w, &root, bh::ModelShape::Capsule, {0.35f, 1.3f, 0}, {0.16f, 0.6f, 0.16f});
    rig->leftLeg = &part(w, &root, bh::ModelShape::Capsule, {-0.14f, 0.6f, 0}, {0.2f, 0.7f, 0.2f});
    rig->rightLeg = &part(w, &root, bh::ModelShape::Capsule, {0.14f, 0.6f, 0}, {0.2f, 0.7f, 0.2f});
}

// Each of the 144 tables brings 18 models: two cylinders, then on each of two sides two boxes and
// a customer's six parts. With the floor that makes 144 * 18 + 1 = 2593.
void buildRestaurant(bh::World& w) {
    w.beginConstruction();
    bh::Object& cam = w.createObject("Main Camera");
    cam.localPosition = {0, 14, -12};
    cam.localRotation = bh::Quat::euler({50, 0, 0});
    cam.addComponent<bh::Camera>();
    w.createObject("Sun").addComponent<bh::Light>();
    part(w, nullptr, bh::ModelShape::Box, {0, -0.1f, 0}, {60, 0.2f, 60});
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) {
            bh::Object& t = w.createObject("Table");
            // Centres the grid on the origin: index 0 gives -22 and index 11 gives 22, inside the
            // floor, which reaches 30 each way.
            t.localPosition = {x * 4.0f - 22, 0, z * 4.0f - 22};
            part(w, &t, bh::ModelShape::Cylinder, {0, 0.9f, 0}, {1.6f, 0.1f, 1.6f});
            part(w, &t, bh::ModelShape::Cylinder, {0, 0.45f, 0}, {0.2f, 0.9f, 0.2f});
            // The sign mirrors the seat, its back and the customer; the back at 1.55 stands
            // further out than the seat at 1.3.
            for (float s : {-1.0f, 1.0f}) {
                part(w, &t, bh::ModelShape::Box, {s * 1.3f, 0.5f, 0}, {0.6f, 0.1f, 0.6f});
                part(w, &t, bh::ModelShape::Box, {s * 1.55f, 0.9f, 0}, {0.1f, 0.8f, 0.6f});
                character(w, &t, {s * 1.3f, 0, 0});
            }
            bh::Object& price = w.createObject("Price", &t);
            price.addComponent<bh::Text3D>()->text = "150";
        }
    bh::Object& canvas = w.createObject("Canvas");
    canvas.addComponent<bh::Canvas>();
    canvas.addComponent<bh::RectTransform>();
    for (int i = 0; i < 100; ++i) {
        bh::Object& e = w.createObject("Panel", &canvas);
        auto* rt = e.addComponent<bh::RectTransform>();
        // The row needs the whole-number i / 10 first and the cast after it, so that only the
        // second division keeps its fraction: panel 37 is anchored at (0.7, 0.3).
        rt->anchorMin =
            rt->anchorMax = {static_cast<float>(i % 10) / 10, static_cast<float>(i / 10) / 10};
        rt->sizeDelta = {80, 60};
        e.addComponent<bh::UIImage>();
        bh::Object& label = w.createObject("Label", &e);
        label.addComponent<bh::RectTransform>()->stretch();
        label.addComponent<bh::UIText>()->text = "42";
    }
    w.endConstruction(nullptr);
}

void BM_RenderListBuild(benchmark::State& state) {
    bh::World world;
    buildRestaurant(world);
    bh::RenderList list;
    // Warm-up and measurement share one list, so storage it grew here is still there when counting
    // starts. The timed loop leaves out the tick, so its cost is that of build() alone.
    for (int i = 0; i < 30; ++i) {
        world.tick(kDt);
        list.build(world, 540.0f / 960.0f, kDt);
    }
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) list.build(world, 540.0f / 960.0f, kDt);
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["objects"] = list.stats().objects;
    state.counters["models"] = list.stats().models;
    state.counters["instances"] = static_cast<double>(list.instanceCount());
}
BENCHMARK(BM_RenderListBuild)->Unit(benchmark::kMillisecond);

void BM_UILayout(benchmark::State& state) {
    bh::World world;
    buildRestaurant(world);
    auto& ui = world.system<bh::UISystem>();
    ui.setScreenSize(540, 960);
    for (int i = 0; i < 10; ++i) ui.layout();
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) ui.layout();
    BENCH_COUNT_ALLOCS_END(state);
    // buildRestaurant makes a single canvas, so index 0 is the one with the panels and labels.
    state.counters["elements"] = static_cast<double>(ui.screenCanvases()[0]->elements().size());
}
BENCHMARK(BM_UILayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
