// Hostile scene, template and build-list files: numbers the JSON library cannot hold, any error
// it raises, nesting deep enough to threaten the stack, files that are not files or are too
// large, and templates that fan out. Each is a load error that names the file (and the object
// and field where there is one) and leaves the world as it was.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/data/Instantiate.h"
#include "engine/data/LoadLimits.h"
#include "engine/data/SceneManager.h"
#include "tests/engine/data/DataTest.h"
#include "tests/engine/platform/TempFolder.h"

using namespace datatest;
namespace fs = std::filesystem;

namespace {

/// An assets folder of the test's own, with scenes/ and templates/.
class BadFilesTest : public DataTest {
  protected:
    // Each test gets a folder carrying its own name. It is emptied first, filled with the fixture
    // templates and then made the assets root, so the files a test writes are found by name beside
    // the fixtures.
    BadFilesTest() {
        root = bhtest::uniqueTempPath(
            "bunhouse-bad-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // Without the recursive option, copy takes the files directly in templates and not its
        // subfolders, so Dir is created separately.
        fs::copy(fixturesDir() + "/templates", root / "templates");
        fs::create_directories(root / "templates" / "Dir");
        world.context().assets().setRoot(root.string());
    }
    // remove_all deletes symbolic links themselves and does not follow them, which matters for the
    // links to /dev/zero made below.
    ~BadFilesTest() override { fs::remove_all(root); }

    fs::path scene(const std::string& name) { return root / "scenes" / (name + ".scene.json"); }
    fs::path templ(const std::string& name) {
        return root / "templates" / (name + ".template.json");
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file. The folder must exist already.
    static void write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

    /// Loads the scene file `name` and expects an error holding `want`, with nothing left.
    void expectLoadError(const std::string& name, const std::string& want) {
        size_t objects = world.objectCount();
        size_t scenes = world.sceneCount();
        auto r = bh::SceneLoader::load(world, name);
        // A failed ASSERT returns from this helper alone, so the caller's loop still goes on to
        // its next case. It also guards the reads of r.error() below.
        ASSERT_FALSE(r) << name;
        EXPECT_NE(r.error().find(want), std::string::npos) << r.error();
        EXPECT_EQ(world.objectCount(), objects);
        EXPECT_EQ(world.sceneCount(), scenes);
    }

    fs::path root;
};

// Builds open * depth + inner + close * depth: nested(2, "[", "x", "]") is "[[x]]". Depth counts
// copies of open, which may hold more than one JSON level: {"children": [ adds two.
std::string nested(int depth, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    s += inner;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

}  // namespace

TEST_F(BadFilesTest, NumbersTooLargeForADoubleNameTheObjectAndField) {
    write(templ("Overflowing"), R"({"name": "Top", "children": [
  {"name": "Inner", "components": [{"type": "Probe", "fields": {"i32": 1, "f": 1e309}}]}]})");
    // This object has no name, so the error has to call it Bare, after the file.
    write(templ("Dir/Bare"),
          R"({"components": [{"type": "Probe", "fields": {"v2": [0, 1e309]}}]})");
    struct Case {
        const char* text;
        const char* error;
    };
    // The largest double is about 1.8e308, so 2e308 is already too big. Messages quote the number
    // as written, 1E999 included. B#2 means the second sibling named B, list indices count from 0,
    // and lines and columns from 1: in the first case the number starts at the 77th character.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"f": 1e309}}]}]})",
         R"(mem.scene.json: object "A", component "Probe", field "f": number 1e309 is out of range (line 1, column 77))"},
        {R"({"objects": [{"name": "A", "position": [1, -1e400, 0]}]})",
         R"(mem.scene.json: object "A", field "position[1]": number -1e400 is out of range)"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B", "layer": 2e308}]}]})",
         R"(mem.scene.json: object "A/B#2", field "layer": number 2e308 is out of range)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"crates": [{}, {"count": 1E999}]}}]}]})",
         R"(object "A", component "Probe", field "crates[1].count": number 1E999 is out of range)"},
        {R"({"objects": [{"template": "Shelf", "overrides": {"Slot": {"Probe": {"d": 1e309}}}}]})",
         R"(object "Shelf/Slot", component "Probe", field "d": number 1e309 is out of range)"},
        {R"({"scene": 1e309, "objects": []})",
         R"(mem.scene.json: top level: number 1e309 is out of range)"},
        {R"({"objects": [{"template": "Dir/Bare"}]})",
         R"(templates/Dir/Bare.template.json: object "Bare", component "Probe", field "v2[1]": )"
         R"(number 1e309 is out of range)"},
        {R"({"objects": [{"name": "A", "children": [{"template": "Overflowing"}]}]})",
         R"(templates/Overflowing.template.json: object "Top/Inner", component "Probe", field "f": number 1e309 is out of range (line 2, column)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        size_t before = world.objectCount();
        auto r = load(c.text);
        ASSERT_FALSE(r);
        // Looks for the expected text anywhere in the message, so a case may leave out the file
        // name or stop before the column.
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
        EXPECT_EQ(world.objectCount(), before);
    }
    // The same through the build list and a run-time copy of the template.
    write(root / "scenes" / "build-list.json", "[\"Alpha\", 1e309]");
    auto list = world.system<bh::SceneManager>().loadBuildList(
        (root / "scenes" / "build-list.json").string());
    ASSERT_FALSE(list);
    // Entry 1 is the second item, counted from 0, while column 11 is counted from 1: the opening
    // bracket, the seven characters of "Alpha" with its quotes, the comma and the space come
    // first.
    EXPECT_NE(list.error().find("build-list.json: entry 1: number 1e309 is out of range (line 1, "
                                "column 11)"),
              std::string::npos)
        << list.error();
    // The scene case fails while a file is loading; here the same template is asked for directly,
    // and the error must come back as a result, not an exception.
    auto copy =
        bh::tryInstantiate(world, bh::Prefab("Overflowing"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_FALSE(copy);
    EXPECT_NE(copy.error().find("number 1e309 is out of range"), std::string::npos) << copy.error();
}

TEST_F(BadFilesTest, EveryErrorTheJsonLibraryRaisesIsALoadError) {
    // These are the names of the exception classes of nlohmann's JSON library, so each of its
    // error kinds is tried once.
    for (const char* kind :
         {"parse_error", "type_error", "out_of_range", "invalid_iterator", "other_error"}) {
        SCOPED_TRACE(kind);
        size_t before = world.objectCount();
        auto r = load(std::string(R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "JsonUser", "fields": {"raise": ")") +
                      kind + R"("}}]}]}]})");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(R"(mem.scene.json: object "A/B", component "JsonUser", field )"
                                 R"("raise": the JSON library refused the value: )"),
                  std::string::npos)
            << r.error();
        // The library starts its messages with a tag such as [json.exception.type_error.302]; a
        // load error must not pass that on to the reader.
        EXPECT_EQ(r.error().find("[json.exception"), std::string::npos) << r.error();
        EXPECT_EQ(world.objectCount(), before);
    }
}

TEST_F(BadFilesTest, DeepNestingIsRefusedBeforeTheStackIsAtRisk) {
    using L = bh::LoadLimits;
    // A template chain deeper than the limit, and a template that nests objects 60 deep.
    for (int i = 0; i < L::kTemplateDepth + 5; ++i)
        write(templ("Chain" + std::to_string(i)),
              R"({"template": "Chain)" + std::to_string(i + 1) + R"("})");
    // The chain ends in a plain object, so it is finite and the depth limit alone can refuse it.
    // Chain0 to Chain31 make 32 templates, which is why the error is reported at Chain32.
    write(templ("Chain" + std::to_string(L::kTemplateDepth + 5)), R"({"name": "End"})");
    // Each level adds an object and a list, so this file is 121 JSON levels deep, under the limit
    // of 128. It holds 61 nested objects, also acceptable by itself; under 50 more it makes 111
    // and passes the limit of 100.
    write(templ("Deep60"),
          nested(60, R"({"name": "D", "children": [)", R"({"name": "End"})", "]}"));
    struct Case {
        std::string text;
        const char* error;
    };
    // Column 896 follows from the text: the first 13 characters open 2 levels, and 63 copies of 14
    // characters open 126 more. That makes 128 levels in 895 characters, and the next brace is one
    // too many.
    const Case cases[] = {
        {R"({"objects": [)" + nested(10000, R"({"children": [)", "{}", "]}") + "]}",
         "mem.scene.json: bad JSON at line 1, column 896: lists and objects nested more than "
         "128 deep"},
        {R"({"objects": [{"components": [{"type": "Probe", "fields": {"points": )" +
             nested(100000, "[", "", "]") + "}}]}]}",
         "lists and objects nested more than 128 deep"},
        {R"({"objects": [{"name": "A", "children": [{"template": "Chain0"}]}]})",
         R"(templates nested more than 32 deep (at "Chain32"))"},
        {R"({"objects": [)" +
             nested(50, R"({"name": "S", "children": [)", R"({"template": "Deep60"})", "]}") + "]}",
         "objects nested more than 100 deep (templates included)"},
    };
    for (const Case& c : cases) {
        // The texts run to many thousands of characters, so both the trace and the printed error
        // are cut short.
        SCOPED_TRACE(c.text.substr(0, 80));
        size_t before = world.objectCount();
        auto r = load(c.text);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error().substr(0, 400);
        EXPECT_EQ(world.objectCount(), before);
    }
    // Brackets inside strings are text, not nesting; nesting up to the limit loads.
    auto ok = load(R"({"objects": [{"name": ")" + std::string(5000, '[') + R"(", "children": [)" +
                   nested(40, R"({"children": [)", "{}", "]}") + "]}]}");
    // The 5000 brackets in the name would break the limit if they were counted. The real nesting
    // is 85 JSON levels and 42 objects, within both limits.
    EXPECT_TRUE(ok) << ok.error();
}

TEST_F(BadFilesTest, OnlyRegularFilesUnderTheirSizeCapAreRead) {
    using L = bh::LoadLimits;
    // Opening a pipe to read blocks until someone writes, so a loader that opened it before
    // checking the type would hang this test. The ASSERT needs a function returning void, which
    // this lambda is.
    auto fifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p; };
    auto big = [](const fs::path& p, size_t size) {
        // Creates the file, since resize_file needs one to exist. One byte over the cap is the
        // smallest size that must be refused.
        std::ofstream(p) << "{";
        fs::resize_file(p, size);  // sparse: no disk is used
    };
    fifo(scene("Fifo"));
    // The link's target is what counts: /dev/zero is a device that never reaches an end, so
    // reading to the end of it would not finish.
    fs::create_symlink("/dev/zero", scene("Zero"));
    fs::create_directory(scene("Folder"));
    big(scene("Huge"), L::kSceneFileBytes + 1);
    fifo(templ("Fifo"));
    fs::create_symlink("/dev/zero", templ("Zero"));
    big(templ("Huge"), L::kTemplateFileBytes + 1);
    // One sound scene per bad template; the error must then name the template file and not the
    // scene that uses it.
    for (const char* t : {"Fifo", "Zero", "Huge"})
        write(scene("Uses" + std::string(t)),
              std::string(R"({"objects": [{"name": "A", "children": [{"template": ")") + t +
                  R"("}]}]})");

    // Pairs of scene name and expected text. The first four scenes are bad themselves, the Uses
    // ones fail through their template.
    const std::pair<const char*, std::string> cases[] = {
        {"Fifo", "scenes/Fifo.scene.json: not a regular file (a pipe)"},
        {"Zero", "scenes/Zero.scene.json: not a regular file (a device)"},
        {"Folder", "scenes/Folder.scene.json: not a regular file (a directory)"},
        {"Huge", "scenes/Huge.scene.json: larger than the limit of " +
                     std::to_string(L::kSceneFileBytes) + " bytes"},
        {"UsesFifo", "templates/Fifo.template.json: not a regular file (a pipe)"},
        {"UsesZero", "templates/Zero.template.json: not a regular file (a device)"},
        {"UsesHuge", "templates/Huge.template.json: larger than the limit of " +
                         std::to_string(L::kTemplateFileBytes) + " bytes"},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        expectLoadError(name, want);
    }

    auto& manager = world.system<bh::SceneManager>();
    const fs::path list = root / "scenes" / "build-list.json";
    fifo(list);
    // The build list is read through the manager instead of the scene loader, so it needs the same
    // two checks of its own.
    auto r = manager.loadBuildList(list.string());
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("build-list.json: not a regular file (a pipe)"), std::string::npos)
        << r.error();
    // The pipe has to go first: opening it for writing would block until a reader came, and a pipe
    // cannot be resized.
    fs::remove(list);
    big(list, L::kBuildListBytes + 1);
    r = manager.loadBuildList(list.string());
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("larger than the limit of"), std::string::npos) << r.error();
}

TEST_F(BadFilesTest, ATemplateThatFansOutIsCapped) {
    // Two copies of the level below, 30 levels deep: 2^30 objects if nothing stopped it.
    write(templ("Fan0"), R"({"name": "Leaf"})");
    // Level k makes 1 + 2 * (level k - 1) objects, which is 2^(k+1) - 1. The files stay tiny, and
    // Fan30 down to Fan0 is 31 templates deep, within the limit of 32, so only the object count
    // can stop it.
    for (int k = 1; k <= 30; ++k) {
        std::string below = "Fan" + std::to_string(k - 1);
        write(templ("Fan" + std::to_string(k)), R"({"name": "Node", "children": [{"template": ")" +
                                                    below + R"("}, {"template": ")" + below +
                                                    R"("}]})");
    }
    // The message names the outermost template, Fan30, not the inner one being expanded when the
    // count ran over.
    const std::string want = "template \"Fan30\" makes more than " +
                             std::to_string(bh::LoadLimits::kObjectsPerTemplate) +
                             " objects (the templates inside it included)";
    size_t before = world.objectCount();
    auto r = load(R"({"objects": [{"name": "A", "children": [{"template": "Fan30"}]}]})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(want), std::string::npos) << r.error();
    EXPECT_EQ(world.objectCount(), before);

    // A run-time copy is held to the same cap and must leave no half-built objects behind either.
    auto copy = bh::tryInstantiate(world, bh::Prefab("Fan30"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_FALSE(copy);
    EXPECT_NE(copy.error().find(want), std::string::npos) << copy.error();
    EXPECT_EQ(world.objectCount(), before);

    // Below the cap, a fan-out loads.
    auto small = load(R"({"objects": [{"template": "Fan8"}]})", "Small");
    ASSERT_TRUE(small) << small.error();
    // Fan8 makes 2^9 - 1 = 511 objects, and the scene adds none of its own.
    EXPECT_EQ(world.objectCount(), before + 511);
}
