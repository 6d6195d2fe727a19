/*
 * Registers the test components, enumeration and record under the names that test documents use,
 * and supplies the two method bodies that need the JSON library or the scene manager. A registered
 * field can be set from a document and read back for writing. Members left out, such as awakeI32
 * in Probe, take no part in either.
 */
#include "tests/engine/data/TestTypes.h"

#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "engine/data/Register.h"
#include "engine/data/SceneManager.h"

using namespace datatest;

// Plum is 5, so names map to the enumerator's value and not to its place in the list.
BH_REGISTER_ENUM(Fruit, {{"Apple", 0}, {"Pear", 1}, {"Plum", 5}});

BH_REGISTER_RECORD(Crate) {
    type.field("label", &Crate::label);
    type.field("count", &Crate::count);
    type.field("fruit", &Crate::fruit);
    type.field("spot", &Crate::spot);
    type.field("sizes", &Crate::sizes);
}

BH_REGISTER_COMPONENT(Probe) {
    type.field("flag", &Probe::flag);
    type.field("i32", &Probe::i32);
    type.field("i64", &Probe::i64);
    type.field("u8", &Probe::u8);
    type.field("f", &Probe::f);
    type.field("d", &Probe::d);
    type.field("s", &Probe::s);
    type.field("fruit", &Probe::fruit);
    type.field("v2", &Probe::v2);
    type.field("v3", &Probe::v3);
    type.field("q", &Probe::q);
    type.field("color", &Probe::color);
    type.field("curve", &Probe::curve);
    type.field("ints", &Probe::ints);
    type.field("bools", &Probe::bools);
    type.field("names", &Probe::names);
    type.field("points", &Probe::points);
    type.field("fruits", &Probe::fruits);
    type.field("crate", &Probe::crate);
    type.field("crates", &Probe::crates);
    type.field("icon", &Probe::icon);
    type.field("prefab", &Probe::prefab);
    type.field("target", &Probe::target);
    type.field("holder", &Probe::holder);
    type.field("targets", &Probe::targets);
}

BH_REGISTER_COMPONENT(Holder) {
    type.field("capacity", &Holder::capacity);
    type.field("probe", &Holder::probe);
    type.field("next", &Holder::next);
}

// Naming Holder as the base brings in its fields, such as capacity, so just the added one is
// listed.
BH_REGISTER_COMPONENT_BASE(SpecialHolder, Holder) {
    type.field("extra", &SpecialHolder::extra);
}

BH_REGISTER_COMPONENT(AbstractThing) {}

BH_REGISTER_COMPONENT(Gauge) {
    type.property<int>("level", &Gauge::level, &Gauge::setLevel);
}

// Nothing here catches what the library throws: "{" is cut off, an array is not a string, index 3
// is past a one-element array, the iterator belongs to another array, and the patch tests /a for 2
// where it is 1. Another kind does nothing.
void JsonUser::setRaise(const std::string& kind) {
    bh::Json array = bh::Json::array({1});
    bh::Json sink;
    if (kind == "parse_error") sink = bh::Json::parse("{");
    if (kind == "type_error") sink = array.get<std::string>();
    if (kind == "out_of_range") sink = array.at(3);
    if (kind == "invalid_iterator") array.erase(bh::Json::array({1}).begin());
    if (kind == "other_error")
        bh::Json{{"a", 1}}.patch(bh::Json::parse(R"([{"op": "test", "path": "/a", "value": 2}])"));
}

BH_REGISTER_COMPONENT(JsonUser) {
    type.property<std::string>("raise", &JsonUser::raise, &JsonUser::setRaise);
}

void SceneOpener::open() {
    ++loads;
    auto& manager = world().system<bh::SceneManager>();
    auto mode = additive ? bh::LoadMode::Additive : bh::LoadMode::Single;
    if (async) {
        // errors is static and the lambda captures nothing, so the callback still works after a
        // Single load has destroyed this opener.
        manager.loadSceneAsync(scene, mode)->onComplete = [](bh::SceneOperation& op) {
            if (!op.error.empty()) errors.push_back(op.error);
        };
        return;
    }
    if (auto r = manager.loadScene(scene, mode); !r) errors.push_back(r.error());
}

BH_REGISTER_COMPONENT(SceneOpener) {
    type.field("scene", &SceneOpener::scene);
    type.field("onEnable", &SceneOpener::onEnable);
    type.field("additive", &SceneOpener::additive);
    type.field("async", &SceneOpener::async);
}
