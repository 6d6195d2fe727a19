// Scene loading speed: a level-sized scene (about 1,600 objects, most of them from nested
// templates, with references between them) parsed and built, template copies, live copies and
// writing. The largest level must load in under 20 ms.
//
//   bench_scene_load --benchmark_filter=LoadLevel
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "bench/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SceneWriter.h"

namespace {

enum class Kind { Small, Large };

// A record held by value in BenchStation::slots, so loading a tray also covers a list of structs
// that each carry a reference.
struct Slot {
    Kind kind = Kind::Small;
    int count = 0;
    bh::Ref<bh::Object> point;
};

// Mixes the field shapes that a loader has to fill: numbers, an enum, text, a vector, lists, and
// references to both objects and components. The tray and station templates each put one on their
// root.
class BenchStation : public bh::Component {
    BH_COMPONENT(BenchStation)
  public:
    int capacity = 1;
    float speed = 1;
    Kind kind = Kind::Small;
    std::string label;
    bh::Vec3 offset;
    std::vector<bh::Ref<bh::Object>> points;
    std::vector<Slot> slots;
    bh::Ref<BenchStation> next;
};

class BenchItem : public bh::Component {
    BH_COMPONENT(BenchItem)
  public:
    Kind kind = Kind::Small;
    bh::Color color;
    bh::Ref<BenchStation> owner;
};

}  // namespace

// The numbers must match the enumerators. The tray template writes Large once by name and once as
// 1, and both have to give the same value.
BH_REGISTER_ENUM(Kind, {{"Small", 0}, {"Large", 1}});
BH_REGISTER_RECORD(Slot) {
    type.field("kind", &Slot::kind);
    type.field("count", &Slot::count);
    type.field("point", &Slot::point);
}
// These strings are the keys used by the JSON built below, so renaming one means changing the
// templates and the level text with it.
BH_REGISTER_COMPONENT(BenchStation) {
    type.field("capacity", &BenchStation::capacity);
    type.field("speed", &BenchStation::speed);
    type.field("kind", &BenchStation::kind);
    type.field("label", &BenchStation::label);
    type.field("offset", &BenchStation::offset);
    type.field("points", &BenchStation::points);
    type.field("slots", &BenchStation::slots);
    type.field("next", &BenchStation::next);
}
BH_REGISTER_COMPONENT(BenchItem) {
    type.field("kind", &BenchItem::kind);
    type.field("color", &BenchItem::color);
    // Written in two ways below: a tray's slots name the component id "st", while the props and
    // one pad name a tray object that carries the BenchStation.
    type.field("owner", &BenchItem::owner);
}

namespace {

namespace fs = std::filesystem;

void writeText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // benchmark loads it.
    std::ofstream(p) << text;
}

/// A tray of 6 slots (7 objects) and a station holding 2 trays and 3 pads (about 20 objects).
void writeTemplates(const fs::path& root) {
    // The component id "st" is what the slots refer back to, while the points list names children
    // that come later in the text. References therefore run both ways, and cannot all be resolved
    // in reading order.
    std::string tray =
        R"({"name": "Tray", "components": [{"type": "BenchStation", "id": "st", "fields": {
        "capacity": 6, "kind": "Large", "label": "tray", "points": [)";
    for (int i = 0; i < 6; ++i)
        tray += std::string(i ? ", " : "") + R"({"ref": "s)" + std::to_string(i) + R"("})";
    tray +=
        R"(], "slots": [{"kind": "Small", "count": 1, "point": {"ref": "s0"}}, {"kind": 1, "count": 2, "point": {"ref": "s1"}}]}}], "children": [)";
    // The ids s0 to s5 must cover those named in the points list above and in the station
    // template. For example, i = 2 gives s2 at x = 0.600000.
    for (int i = 0; i < 6; ++i)
        tray +=
            std::string(i ? ", " : "") + R"({"id": "s)" + std::to_string(i) +
            R"(", "name": "Slot", "position": [)" + std::to_string(i * 0.3) +
            R"(, 0, 0], "components": [{"type": "BenchItem", "fields": {"kind": "Small", "color": "#ff8000", "owner": {"ref": "st"}}}]})";
    tray += "]}";
    writeText(root / "templates/BenchTray.template.json", tray);

    // One copy makes 18 objects: the root, two trays of 7 and three pads. Paths such as trayA/s3
    // go through the nested template's ids, and the override under the empty key is for the tray's
    // own root.
    std::string station = R"({"name": "Station", "components": [{"type": "BenchStation", "fields": {
        "capacity": 4, "speed": 2.5, "next": {"ref": "trayA", "component": "BenchStation"},
        "points": [{"ref": "trayA/s3"}, {"ref": "trayB/s5"}]}}], "children": [
      {"template": "BenchTray", "id": "trayA", "name": "TrayA", "position": [0, 1, 0]},
      {"template": "BenchTray", "id": "trayB", "name": "TrayB", "position": [0, 1, 1],
       "overrides": {"": {"BenchStation": {"capacity": 9}}, "Slot#2": {"active": false}}},
      {"name": "Pad", "position": [1, 0, 0], "rotation": [0, 90, 0], "components": [{"type": "BenchItem", "fields": {"owner": {"ref": "trayB"}}}]},
      {"name": "Pad", "position": [2, 0, 0], "components": [{"type": "BenchItem"}]},
      {"name": "Pad", "position": [3, 0, 0]}
    ]})";
    writeText(root / "templates/BenchStation.template.json", station);
}

/// 60 stations (about 1,200 objects) and 400 plain objects referring to them.
std::string levelText() {
    // The text describes 1 + 60 * 18 + 400 = 1,481 objects, counting those that come from
    // templates.
    std::string s = R"({"scene": "BenchLevel", "objects": [{"name": "Restaurant", "children": [)";
    // Props refer to a station by its id, while the override picks the nested tray by its name,
    // TrayA. BenchStation is a template name in the first key and a component type in the
    // override.
    for (int i = 0; i < 60; ++i)
        s += std::string(i ? ", " : "") + R"({"template": "BenchStation", "id": "st)" +
             std::to_string(i) + R"(", "name": "Station_)" + std::to_string(i) +
             R"(", "position": [)" + std::to_string(i) +
             R"(, 0, 0], "overrides": {"TrayA": {"BenchStation": {"label": "station )" +
             std::to_string(i) + R"("}}}})";
    s += "]}, ";
    // Props fill a 20 by 20 grid and share the 60 stations in turn: i = 85 stands at x = 5, z = 4
    // and belongs to st25/trayA. The colour is an array here and a hex string in the tray, so both
    // spellings are parsed.
    for (int i = 0; i < 400; ++i)
        s +=
            std::string(i ? ", " : "") + R"({"name": "Prop", "position": [)" +
            std::to_string(i % 20) + ", 0, " + std::to_string(i / 20) +
            R"(], "components": [{"type": "BenchItem", "fields": {"kind": "Large", "color": [0.5, 0.5, 0.5], "owner": {"ref": "st)" +
            std::to_string(i % 60) + R"(/trayA"}}}]})";
    s += "]}";
    return s;
}

// Owns the template files on disk, the context whose asset root points at them, and the level
// text, which is built once so that no benchmark times its making.
struct Fixture {
    Fixture() {
        // The process id keeps two runs at the same time from writing to, or deleting, each
        // other's folder.
        root = fs::temp_directory_path() / ("bunhouse-bench-scene-" + std::to_string(::getpid()));
        writeTemplates(root);
        fs::create_directories(root / "scenes");
        context.assets().setRoot(root.string());
        text = levelText();
    }
    ~Fixture() {
        // The error_code overload reports a failed removal here instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    bh::Context context;
    fs::path root;
    std::string text;
};

// Built by the first benchmark that asks for it and shared by the rest, so its files stay until
// the program exits. Each benchmark makes its own World on the shared context.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Times loadText alone, from text to built scene. The unload and the tick run with the clock
// stopped, and return the world to an empty state so that scenes don't pile up between iterations.
void BM_LoadLevel(benchmark::State& state) {
    Fixture& f = fixture();
    bh::World world(f.context);
    size_t objects = 0;
    for (auto _ : state) {
        auto r = bh::SceneLoader::loadText(world, f.text, "BenchLevel", "bench.scene.json");
        if (!r) {
            state.SkipWithError(r.error().c_str());
            return;
        }
        state.PauseTiming();
        // Read before the unload, while the level's objects still exist.
        objects = world.objectCount();
        world.unloadScene(**r, true);
        world.tick(1.0 / 60);  // the world tidies its component list at the end of a frame
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// The reverse of BM_LoadLevel: loading is untimed and only unloadScene is measured. The tick's
// tidying is left out of the figure.
void BM_UnloadLevel(benchmark::State& state) {
    Fixture& f = fixture();
    bh::World world(f.context);
    for (auto _ : state) {
        state.PauseTiming();
        auto r = bh::SceneLoader::loadText(world, f.text, "BenchLevel", "bench.scene.json");
        if (!r) {
            state.SkipWithError(r.error().c_str());
            return;
        }
        state.ResumeTiming();
        world.unloadScene(**r, true);
        state.PauseTiming();
        world.tick(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UnloadLevel)->Unit(benchmark::kMillisecond);

// The JSON share of BM_LoadLevel by itself: the same text, with no objects built. Freeing the
// temporary result falls inside the timed loop.
void BM_ParseLevelJson(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(bh::json::parse(f.text));
}
BENCHMARK(BM_ParseLevelJson)->Unit(benchmark::kMillisecond);

// Times one template copy of 18 objects. instantiate is given no world, so the world and its scene
// have to be set up before the first call.
void BM_InstantiateTemplate(benchmark::State& state) {
    Fixture& f = fixture();
    bh::World world(f.context);
    world.createScene("Bench");
    bh::Prefab prefab("BenchStation");
    bh::Object* warm = bh::instantiate(prefab);  // the template file is read once, here
    world.destroy(*warm);
    // Clears the warm-up copy before the timing starts.
    world.flushDestroyed();
    for (auto _ : state) {
        bh::Object* o = bh::instantiate(prefab, nullptr, {1, 0, 0}, bh::Quat::identity());
        state.PauseTiming();
        world.destroy(*o);
        world.tick(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

// Copies a live object instead of a template. The original is made outside the loop and kept, so
// reading the template is not in the figure.
void BM_CopyLiveObject(benchmark::State& state) {
    Fixture& f = fixture();
    bh::World world(f.context);
    world.createScene("Bench");
    bh::Object* original = bh::instantiate(bh::Prefab("BenchStation"));
    for (auto _ : state) {
        bh::Object* o = bh::instantiate(*original);
        state.PauseTiming();
        world.destroy(*o);
        world.tick(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyLiveObject)->Unit(benchmark::kMicrosecond);

// The level is loaded once, untimed, and the same scene is written in every iteration.
void BM_WriteLevel(benchmark::State& state) {
    Fixture& f = fixture();
    bh::World world(f.context);
    auto r = bh::SceneLoader::loadText(world, f.text, "BenchLevel", "bench.scene.json");
    if (!r) {
        state.SkipWithError(r.error().c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(bh::writeScene(**r));
}
BENCHMARK(BM_WriteLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
