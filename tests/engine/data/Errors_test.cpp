// Scene errors name the file, the object and the field, and leave nothing half-made.
#include "tests/engine/data/DataTest.h"

using namespace datatest;

namespace {
// Adds nothing to DataTest. The class of its own gives these tests their suite name, and gtest
// builds a new one, with a new world and cleared hook counts, for each test.
class ErrorsTest : public DataTest {};
}  // namespace

// Each text holds one mistake, and its expected error is searched for as a part of the message, so
// a case can leave out the file name or whatever else it is not about.
TEST_F(ErrorsTest, EachKindOfErrorIsNamed) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
         R"(mem.scene.json: object "A/B", component "Nope": unknown component type)"},
        {R"({"objects": [{"name": "A"}, {"name": "A", "children": [{"name": "B"}, {"name": "B", "components": [{"type": "Nope"}]}]}]})",
         R"(mem.scene.json: object "A#2/B#2", component "Nope": unknown component type)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "fields": {"capacityy": 2}}]}]})",
         R"(mem.scene.json: object "A", component "Holder", field "capacityy": unknown field)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"fruit": "Kiwi"}}]}]})",
         R"(mem.scene.json: object "A", component "Probe", field "fruit": unknown Fruit value "Kiwi")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "AbstractThing"}]}]})",
         R"(component "AbstractThing": the type is abstract)"},
        {R"({"objects": [{"name": "A", "positon": [1, 2, 3]}]})",
         R"(mem.scene.json: object "A": unknown key "positon")"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         R"(object "A", field "position": expected [x, y, z])"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", R"(field "layer": a layer is 0 to 31)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "enabled": "yes"}]}]})",
         R"(component "Holder", field "enabled": expected true or false)"},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         R"(object "A": a component needs a "type")"},
        {R"({"objects": {"name": "A"}})",
         R"(mem.scene.json: a scene file is an object with a list "objects")"},
        {R"({"scene": "Other", "objects": []})", R"(the file names the scene "Other", not "Mem")"},
        {R"({"objects": [], "extra": 1})", R"(mem.scene.json: unknown key "extra")"},
        {R"({"objects": [{"name": "A"}, 5]})", R"(an object must be a JSON object, got 5)"},
        {"{\"objects\": [\n  {\"name\": \"A\"\n]}", "mem.scene.json: bad JSON at line 3, column 1"},
    };
    // All cases share one world. Comparing the counts before and after each load shows that a
    // refused scene takes its objects and itself away again, also when the error comes after some
    // objects were read.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t before = world.objectCount();
        size_t scenes = world.sceneCount();
        auto r = load(c.text);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
        EXPECT_EQ(world.objectCount(), before);
        EXPECT_EQ(world.sceneCount(), scenes);
    }
}

// A good scene is loaded first, so there is an active scene that the failing load could wrongly
// replace.
TEST_F(ErrorsTest, AFailedLoadRunsNoHooksAndKeepsTheActiveScene) {
    auto ok = load(R"({"objects": [{"name": "Keep"}]})", "First");
    ASSERT_TRUE(ok) << ok.error();
    bh::Scene* active = &world.activeScene();
    // Clears what the first load may have counted, so the zeros checked below speak of the failed
    // load alone.
    HookCounts::reset();
    // Many objects and components are made before the error on the last one.
    std::string text = R"({"objects": [)";
    // Each turn adds a parent with a Probe and one child C, and ends in a comma that "Last"
    // follows. With "Last" the text describes 101 objects and 51 Probes.
    for (int i = 0; i < 50; ++i)
        text += R"({"name": "P)" + std::to_string(i) +
                R"(", "components": [{"type": "Probe"}], "children": [{"name": "C"}]},)";
    // The number field i32 is given true, which is refused. It stands in the last object so that
    // everything before it is valid.
    text += R"({"name": "Last", "components": [{"type": "Probe", "fields": {"i32": true}}]}]})";
    size_t before = world.objectCount();
    auto r = load(text, "Second");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(R"(object "Last", component "Probe", field "i32")"),
              std::string::npos);
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(HookCounts::awake, 0);
    EXPECT_EQ(HookCounts::enable, 0);
    EXPECT_EQ(HookCounts::destroy, 0) << "OnDestroy belongs to components that woke";
    // The address is compared, so the very same scene must still be active, not another one of
    // equal name.
    EXPECT_EQ(&world.activeScene(), active);
    EXPECT_EQ(world.findScene("Second"), nullptr);
    world.tick(1.0 / 60);  // nothing of the failed load is left to run
}

// Here the loader gets a scene name instead of text and finds the file below the assets root set
// by DataTest, as scenes/<name>.scene.json. Only the end of the path is checked, because its start
// depends on the source directory. A file that is absent and one that does not parse give
// different messages.
TEST_F(ErrorsTest, FileErrorsNameTheFileWithLineAndColumn) {
    auto r = bh::SceneLoader::load(world, "BadJson");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("fixtures/scenes/BadJson.scene.json: bad JSON at line 4, column 18"),
              std::string::npos)
        << r.error();
    auto missing = bh::SceneLoader::load(world, "NoSuchScene");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("fixtures/scenes/NoSuchScene.scene.json: no such scene file"),
              std::string::npos)
        << missing.error();
}
