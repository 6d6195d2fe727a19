// Loading by name or build index, replacing or additive, asynchronous loads, unloading, and
// objects that survive loads.
#include "engine/data/SceneManager.h"

#include "engine/core/Context.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/engine/data/DataTest.h"
#include "tests/engine/platform/TempFolder.h"

using namespace datatest;

namespace {
class SceneManagerTest : public DataTest {
  protected:
    bh::SceneManager& scenes() { return world.system<bh::SceneManager>(); }
    void frame() { world.tick(1.0 / 60); }
};
}  // namespace

TEST_F(SceneManagerTest, BuildListComesFromTheAssetsFolder) {
    EXPECT_EQ(scenes().buildList(),
              (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Missing"}));
    EXPECT_EQ(scenes().buildIndexOf("Gamma"), 2);
    EXPECT_EQ(scenes().buildIndexOf("Nope"), -1);
    auto r = scenes().loadScene(1);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ((*r)->name(), "Beta");
    EXPECT_EQ((*r)->buildIndex(), 1);
    EXPECT_EQ(scenes().getSceneByBuildIndex(1), *r);
    EXPECT_FALSE(scenes().loadScene(7));
}

TEST_F(SceneManagerTest, SingleReplacesAndAdditiveAdds) {
    ASSERT_TRUE(scenes().loadScene("Alpha"));
    ASSERT_TRUE(scenes().loadScene("Beta", bh::LoadMode::Additive));
    EXPECT_NE(scenes().getSceneByName("Alpha"), nullptr);
    EXPECT_NE(scenes().getSceneByName("Beta"), nullptr);
    EXPECT_EQ(scenes().activeScene().name(), "Alpha") << "an additive load keeps the active scene";
    EXPECT_EQ(scenes().sceneCount(), 2);

    auto g = scenes().loadScene("Gamma");
    ASSERT_TRUE(g) << g.error();
    EXPECT_EQ(scenes().getSceneByName("Alpha"), nullptr);
    EXPECT_EQ(scenes().getSceneByName("Beta"), nullptr);
    EXPECT_EQ(&scenes().activeScene(), *g);
    // The old scenes can no longer be found once loadScene returns, but their objects are
    // destroyed by the tick, so the count is taken after it. The one object left belongs to Gamma.
    frame();
    EXPECT_EQ(world.objectCount(), 1u) << "the replaced scenes' objects go at the end of the frame";
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveOutliveASingleLoad) {
    ASSERT_TRUE(scenes().loadScene("Alpha"));
    bh::Object* keeper = find("Alpha/AlphaRoot");
    // Marking has to come before the load that replaces Alpha; it puts the object in the
    // persistent scene, which a Single load leaves alone.
    world.dontDestroyOnLoad(*keeper);
    // The Ref can be tested for a live object; the raw pointer would dangle if the load had
    // destroyed it.
    bh::Ref<bh::Object> kept(keeper);
    ASSERT_TRUE(scenes().loadScene("Beta"));
    frame();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->scene(), &world.persistentScene());
    EXPECT_NE(find("Beta/BetaRoot"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadCompletesOnALaterFrame) {
    ASSERT_TRUE(scenes().loadScene("Alpha"));
    int completed = 0;
    std::vector<std::string> loadedNames;
    scenes().addSceneLoaded([&](bh::Scene& s, bh::LoadMode mode) {
        loadedNames.push_back(s.name() + (mode == bh::LoadMode::Additive ? "+" : ""));
    });
    auto op = scenes().loadSceneAsync("Gamma", bh::LoadMode::Additive);
    // Setting the callback after the call works because the load waits for a tick; nothing has run
    // yet.
    op->onComplete = [&](bh::SceneOperation& o) {
        ++completed;
        EXPECT_EQ(o.scene, scenes().getSceneByName("Gamma"));
    };
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(scenes().getSceneByName("Gamma"), nullptr);
    frame();
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(op->progress, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loadedNames, std::vector<std::string>{"Gamma+"});
    frame();
    EXPECT_EQ(completed, 1);

    // A load asked for inside a frame waits for the next frame.
    std::shared_ptr<bh::SceneOperation> inner;
    // The hook runs on each tick, so the check on inner keeps it to a single request.
    world.addHook(bh::Phase::Frame, 0, [&] {
        if (!inner) inner = scenes().loadSceneAsync(1, bh::LoadMode::Additive);
    });
    // The first tick makes the request and leaves it pending; the second carries it out.
    frame();
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->isDone);
    frame();
    EXPECT_TRUE(inner->succeeded());
    EXPECT_NE(scenes().getSceneByName("Beta"), nullptr);
}

TEST_F(SceneManagerTest, AsyncSingleLoadDestroysTheOldScenesBeforeTheNewAwakes) {
    ASSERT_TRUE(scenes().loadScene("Alpha"));
    ASSERT_TRUE(scenes().loadScene("Beta", bh::LoadMode::Additive));
    // Forgets the awake events of Alpha and Beta, so the list holds just what the asynchronous
    // load causes.
    HookCounts::reset();
    auto op = scenes().loadSceneAsync("Gamma");
    frame();
    ASSERT_TRUE(op->succeeded()) << op->error;
    // A direct Single load leaves the old objects to the end of the frame; this one destroys them
    // first, so old and new probes are not awake together.
    EXPECT_EQ(HookCounts::events,
              (std::vector<std::string>{"destroy Alpha", "destroy Beta", "awake Gamma"}));
    EXPECT_EQ(&scenes().activeScene(), op->scene);
}

TEST_F(SceneManagerTest, SceneNamesStayInsideTheScenesFolder) {
    // The names climb out of the folder, start at the file system root, are empty, or climb out by
    // way of a subfolder: in "a/../../b" the first ".." cancels "a" and the second goes above the
    // start.
    for (const char* name : {"../templates/Shelf", "/etc/passwd", "", "a/../../b"}) {
        auto r = scenes().loadScene(name);
        ASSERT_FALSE(r) << name;
        EXPECT_NE(r.error().find("is not a scene name"), std::string::npos) << r.error();
    }
}

TEST_F(SceneManagerTest, FailedAndUnloadOperations) {
    ASSERT_TRUE(scenes().loadScene("Alpha"));
    auto missing = scenes().loadSceneAsync(3);  // in the build list, but no file
    auto outOfRange = scenes().loadSceneAsync(9);
    auto unloadNothing = scenes().unloadSceneAsync("Beta");
    frame();
    for (auto& op : {missing, outOfRange, unloadNothing}) {
        EXPECT_TRUE(op->isDone);
        EXPECT_FALSE(op->succeeded());
    }
    EXPECT_NE(missing->error.find("no such scene file"), std::string::npos) << missing->error;
    EXPECT_NE(scenes().getSceneByName("Alpha"), nullptr) << "a failed Single load unloads nothing";

    std::vector<std::string> unloaded;
    scenes().addSceneUnloaded([&](const std::string& name) { unloaded.push_back(name); });
    EXPECT_FALSE(scenes().unloadScene("Nope"));
    // The persistent scene refuses to be unloaded; it holds the objects that outlive loads.
    EXPECT_FALSE(scenes().unloadScene(world.persistentScene()));
    auto op = scenes().unloadSceneAsync("Alpha");
    EXPECT_NE(scenes().getSceneByName("Alpha"), nullptr);
    frame();
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(scenes().getSceneByName("Alpha"), nullptr);
    EXPECT_EQ(unloaded, std::vector<std::string>{"Alpha"});
    frame();
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(SceneManagerTest, TheGameBuildListHasEveryScene) {
    bh::World game;
    // The root is set before the manager is first asked for, since the manager reads the build
    // list from that folder as it starts.
    game.context().assets().setRoot(std::string(BUNHOUSE_SOURCE_DIR) + "/assets");
    auto& sm = game.system<bh::SceneManager>();
    ASSERT_GE(sm.buildList().size(), 7u);
    EXPECT_EQ(sm.buildList()[0], "Boot");
    EXPECT_EQ(sm.buildList()[1], "Game");
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(sm.buildList()[i], "Level_0" + std::to_string(i - 1));
    // Every listed scene has a file that parses (loading them needs the game's components;
    // the game's own scene checks do that).
    for (const std::string& name : sm.buildList()) {
        auto text = bh::json::readFile(game.context().assets().scenePath(name),
                                       bh::LoadLimits::kSceneFileBytes);
        ASSERT_TRUE(text) << text.error();
        auto doc = bh::json::parse(*text);
        EXPECT_TRUE(doc) << name << ": " << doc.error();
    }
}

TEST_F(SceneManagerTest, TheBuildListIsANonEmptyListOfDistinctSceneNames) {
    const std::string path = ::testing::TempDir() + "bunhouse-build-list.json";
    // Each text is paired with a part of the error it must give. Columns count from 1: the cut-off
    // list has 13 characters, so the fault is reported at column 14, just past its end. Entries
    // count from 0, so a repeated "Alpha" is reported at the later of its two places, entry 2.
    const std::pair<const char*, const char*> cases[] = {
        {"", "build-list.json: bad JSON at line 1, column 1"},
        {R"(["Alpha", "Be)", "build-list.json: bad JSON at line 1, column 14"},
        {R"({"scenes": ["Alpha"]})", "expected a list of scene names, got an object"},
        {"[]", "build-list.json: the build list is empty"},
        {R"(["Alpha", 3])", "build-list.json: entry 1: expected a scene name, got 3"},
        {R"(["Alpha", "../x"])", R"(entry 1: "../x" is not a scene name)"},
        {R"(["Alpha", "Beta", "Alpha"])", R"(entry 2: "Alpha" is listed twice)"},
    };
    // A copy, so that a list changed by a refused load would show up as a difference.
    const std::vector<std::string> before = scenes().buildList();
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text);
        // The temporary stream closes at the end of the statement, so the text is written out
        // before it is read; opening also empties the file left by the case before.
        std::ofstream(path) << text;
        auto r = scenes().loadBuildList(path);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(want), std::string::npos) << r.error();
        EXPECT_EQ(scenes().buildList(), before) << "a refused list changes nothing";
    }
    std::remove(path.c_str());
    auto missing = scenes().loadBuildList(path);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("build-list.json: no such file"), std::string::npos);

    // A manager whose assets folder has no list starts with none and says why.
    bh::Context bareContext;
    bareContext.assets().setRoot(::testing::TempDir() + "no-such-assets");
    bh::World bare(bareContext);
    auto& manager = bare.system<bh::SceneManager>();
    EXPECT_TRUE(manager.buildList().empty());
    EXPECT_NE(manager.buildListError().find("scenes/build-list.json: no such file"),
              std::string::npos)
        << manager.buildListError();
    EXPECT_FALSE(manager.loadScene(0));
}

namespace {
/// Scenes written per case into an assets folder of the test's own.
class LoadCycleTest : public SceneManagerTest {
  protected:
    // GoogleTest sets the current test before it builds the fixture, so its name can be read here.
    // A leftover folder is cleared first, and the static error list and counter are reset because
    // they outlive a single test.
    LoadCycleTest() {
        root = bhtest::uniqueTempPath(
            "bunhouse-cycle-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        world.context().assets().setRoot(root.string());
        SceneOpener::errors.clear();
        SceneOpener::loads = 0;
    }
    ~LoadCycleTest() override { std::filesystem::remove_all(root); }
    /// A scene whose one object opens `target` (nothing when empty) with the given options.
    void writeScene(const std::string& name, const std::string& target,
                    const std::string& options = "") {
        // Options are pasted in right after the target, so they must start with a comma, as in
        // "scene": "A", "onEnable": true. Nothing is escaped, so names must be plain text.
        std::string fields = R"("scene": ")" + target + "\"" + options;
        std::ofstream(root / "scenes" / (name + ".scene.json"))
            << R"({"objects": [{"name": "Opener", "components": [)" +
                   (target.empty() ? std::string()
                                   : R"({"type": "SceneOpener", "fields": {)" + fields + "}}") +
                   "]}]}";
    }
    std::filesystem::path root;
};
}  // namespace

TEST_F(LoadCycleTest, AScenePathThatComesBackToItselfAsItStartsIsRefused) {
    struct Case {
        const char* what;
        std::vector<std::array<std::string, 3>> scenes;  // name, target, options
        const char* error;                               // null: no cycle
    };
    // In the third case A starts and opens G, G adds L as it wakes, and L starts and asks for G
    // again: the message names A too, though the loop is G -> L -> G. In the last case C has no
    // target, so it gets no opener and the chain ends there.
    const Case cases[] = {
        {"loads itself as it starts", {{"A", "A", ""}}, "load cycle refused: A -> A"},
        {"loads itself as it wakes", {{"A", "A", R"(, "onEnable": true)"}}, "A -> A"},
        {"a boot scene, a game scene and a level that opens the game scene",
         {{"A", "G", ""}, {"G", "L", R"(, "onEnable": true, "additive": true)"}, {"L", "G", ""}},
         "load cycle refused: A -> G -> L -> G (each scene loads the next as it wakes or starts)"},
        {"asynchronously", {{"A", "A", R"(, "async": true)"}}, "load cycle refused: A -> A"},
        {"two scenes taking turns asynchronously",
         {{"A", "B", R"(, "async": true)"}, {"B", "A", R"(, "async": true)"}},
         "load cycle refused: A -> B -> A"},
        {"a chain that ends",
         {{"A", "B", ""}, {"B", "C", R"(, "additive": true)"}, {"C", "", ""}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneOpener::errors.clear();
        SceneOpener::loads = 0;
        for (auto& [name, target, options] : c.scenes) writeScene(name, target, options);
        // A new world per case keeps earlier scenes out of this one; it shares the fixture's
        // context and so its assets folder.
        bh::World w(world.context());
        auto& manager = w.system<bh::SceneManager>();
        auto first = manager.loadScene("A");
        // The ticks let components start and queued loads run; a cycle that was not refused would
        // go on loading here.
        for (int i = 0; i < 5; ++i) w.tick(1.0 / 60);
        if (!c.error) {
            EXPECT_TRUE(first) << first.error();
            // The message is evaluated only when the check fails, so front() is not called on an
            // empty list.
            EXPECT_TRUE(SceneOpener::errors.empty()) << SceneOpener::errors.front();
            continue;
        }
        std::vector<std::string> errors = SceneOpener::errors;
        // A refusal reaches either the opener that asked or, if it fails the outer load, the
        // result of loadScene("A"); together they must make one.
        if (!first) errors.push_back(first.error());
        ASSERT_EQ(errors.size(), 1u) << "the cycle is refused once, and nothing loads after it";
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        EXPECT_LE(SceneOpener::loads, 4);
    }
}

TEST_F(LoadCycleTest, ReloadingASceneInALaterFrameIsNoCycle) {
    writeScene("A", "");
    writeScene("B", "A", R"(, "async": true)");
    ASSERT_TRUE(scenes().loadScene("A"));
    frame();
    ASSERT_TRUE(scenes().loadScene("A")) << "the driver or a button may reload a scene";
    frame();
    // B is loaded by a frame hook, not as a scene starts: its loading A again is no cycle.
    world.addHook(bh::Phase::Frame, 0, [&] {
        // B replaces A and, as it starts, queues A, which replaces B; the hook then finds B gone
        // and loads it again. The two take turns as in a cycle, but the hook breaks the chain.
        if (!scenes().getSceneByName("B")) {
            EXPECT_TRUE(scenes().loadScene("B"));
        }
    });
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_TRUE(SceneOpener::errors.empty()) << SceneOpener::errors.front();
}
