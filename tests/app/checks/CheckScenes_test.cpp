/*
 * Breaks a private copy of the assets in one way at a time and expects the scene checker to name
 * the fault. Several tests then start the game headless on the same copy, to show that the run
 * reports the same error as the check. Within a case the order is resetAssets, edit, check, run,
 * so that no damage carries over from the case before. The checker returns 0 for a sound copy and
 * 1 when it reports something.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "app/CheckScenes.h"
#include "engine/core/Context.h"
#include "engine/data/Assets.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

// A copy of the shipped assets that a test may break.
class CheckScenesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Off);
        dir =
            fs::temp_directory_path() /
            ("bunhouse-check-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        resetAssets();
    }
    /// A fresh copy of the shipped assets.
    void resetAssets() {
        // Copying over an old folder would keep files a test had added, so the folder is removed
        // first. The context is then pointed at the copy, which makes check() read the edited
        // files.
        fs::remove_all(dir);
        fs::copy(fs::path(BUNHOUSE_SOURCE_DIR) / "assets", dir, fs::copy_options::recursive);
        context.assets().setRoot(dir.string());
    }
    // For broken assets only: the expected result is 1, so calling this on a sound copy fails the
    // test.
    std::string check() {
        std::ostringstream out;
        EXPECT_EQ(app::checkScenes(context, out), 1) << out.str();
        return out.str();
    }
    /// What a headless run of the copy shows: the start's own message, the error lines of the
    /// log, and the scenes loaded after `seconds`.
    struct Run {
        bool started = false;
        std::string startError;
        std::string log;
        nlohmann::json scenes;
    };
    Run run(double seconds = 3) {
        Run r;
        app::Options o;
        o.headless = true;
        o.acceptTerms = true;  // the boot scene opens the game scene once the terms are accepted
        o.assetsDir = dir.string();
        // The data folder lies inside the copy, so resetAssets() clears it too and no progress
        // passes from one case to the next.
        o.dataDir = (dir / "data").string();
        {
            app::App game(o);
            EXPECT_TRUE(game.init());
            bh::Log::setConsoleOutput(false);
            int sink = bh::Log::addSink([&](bh::LogLevel level, std::string_view line) {
                if (level >= bh::LogLevel::Error) r.log += std::string(line) + "\n";
            });
            std::ostringstream err;
            // std::cerr is redirected only around startGame(), which reports a refused start
            // there. The old buffer must be put back before `err` goes out of scope, or std::cerr
            // would write to a destroyed buffer.
            std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
            r.started = game.startGame();
            std::cerr.rdbuf(old);
            r.startError = err.str();
            // After a refused start no time is simulated, but the loaded scenes are still read.
            if (r.started) game.runSeconds(seconds);
            r.scenes = game.summary()["scenes"];
            // The sink writes to the local `r` by reference, so it has to be removed before this
            // function returns.
            bh::Log::removeSink(sink);
            bh::Log::setConsoleOutput(true);
        }
        return r;
    }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    void TearDown() override { fs::remove_all(dir); }
    nlohmann::json readLevel(const char* name) {
        std::ifstream in(dir / "scenes" / (std::string(name) + ".scene.json"));
        return nlohmann::json::parse(in);
    }
    void writeText(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    /// Adds a root object that opens build index `index` as it starts.
    void addLoader(const char* scene, int index) {
        nlohmann::json doc = readLevel(scene);
        // The loader is appended at the end, so objects[0] stays the level's root, on which
        // rootComponent() relies.
        doc["objects"].push_back(
            {{"name", "Loader"},
             {"components", {{{"type", "LoadGameScene"}, {"fields", {{"sceneIndex", index}}}}}}});
        writeLevel(scene, doc);
    }
    void writeLevel(const char* name, const nlohmann::json& doc) {
        std::ofstream(dir / "scenes" / (std::string(name) + ".scene.json")) << doc.dump(1);
    }
    /// The first component of `type` on the level root object.
    static nlohmann::json& rootComponent(nlohmann::json& doc, const char* type) {
        // The result refers into `doc`, so a change made through it is kept by writing that same
        // document back. A missing component throws, which ends the test at once.
        for (auto& c : doc["objects"][0]["components"])
            if (c["type"] == type) return c["fields"];
        throw std::runtime_error("no component");
    }
    // Searches depth first, a node's own components before its children, and returns null when
    // nothing matches. The pointer leads into the document and holds only while the arrays around
    // it keep their elements in place.
    static nlohmann::json* findComponent(nlohmann::json& node, const char* type) {
        if (node.contains("components"))
            for (auto& c : node["components"])
                if (c["type"] == type) return &c;
        if (node.contains("children"))
            for (auto& ch : node["children"])
                if (auto* hit = findComponent(ch, type)) return hit;
        return nullptr;
    }
    bh::Context context;
    fs::path dir;
};

// The baseline for the other tests: since the untouched copy passes, the errors they see come from
// their own edits.
TEST_F(CheckScenesTest, ShippedScenesAreClean) {
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(context, out), 0) << out.str();
}

TEST_F(CheckScenesTest, ReportsLevelDataErrorsWithFileObjectAndField) {
    nlohmann::json doc = readLevel("Level_01");
    // Taking one entry out leaves the list one short of the objects in the scene. The catalogue is
    // broken in the same file, so one report has to carry both errors.
    rootComponent(doc, "Level_Base")["All_Objs_GatherAble"].erase(0);
    nlohmann::json* catalogue = findComponent(doc["objects"][0], "All_Raw_Material_Info");
    ASSERT_NE(catalogue, nullptr);
    auto& products = (*catalogue)["fields"]["allProducts"];
    // Repeats the first product at the end of the list; the report is expected to call it Burger.
    products.push_back(products[0]);
    writeLevel("Level_01", doc);

    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(context, out), 1);
    const std::string report = out.str();
    EXPECT_NE(report.find("scenes/Level_01.scene.json: object \"Level\", component "
                          "\"Level_Base\", field \"All_Objs_GatherAble\""),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("component \"All_Raw_Material_Info\", field \"allProducts\": lists "
                          "Burger twice"),
              std::string::npos)
        << report;
}

TEST_F(CheckScenesTest, ALoadErrorIsReported) {
    std::ofstream(dir / "scenes" / "Level_03.scene.json")
        << "{\"scene\": \"Level_03\", \"objects\": [";
    std::ostringstream out;
    EXPECT_EQ(app::checkScenes(context, out), 1);
    EXPECT_NE(out.str().find("Level_03.scene.json"), std::string::npos) << out.str();
}

TEST_F(CheckScenesTest, ABrokenBuildListFailsTheCheckAndTheStartAlike) {
    // The columns can be counted in the text: the first list breaks off after 21 characters, so
    // the error is at column 22, and an empty file fails at column 1. In the last case the number
    // begins at column 18; 1e309 is too big for a double, whose limit is about 1.8e308.
    const std::pair<const char*, const char*> cases[] = {
        {R"(["Boot", "Game", "Lev)", "scenes/build-list.json: bad JSON at line 1, column 22"},
        {"", "scenes/build-list.json: bad JSON at line 1, column 1"},
        {R"({"Boot": 0})", "scenes/build-list.json: expected a list of scene names, got an object"},
        {nullptr, "scenes/build-list.json: no such file"},
        {"[]", "scenes/build-list.json: the build list is empty"},
        {R"(["Boot"])",
         R"(scenes/build-list.json: the game scene "Game" must directly follow the boot scene )"
         R"((build index 1); the list has 1 scene)"},
        {R"(["Boot", "Level_01", "Game"])",
         R"(must directly follow the boot scene (build index 1), not "Level_01")"},
        {R"(["Boot", "Game", 1e309])",
         "scenes/build-list.json: entry 2: number 1e309 is out of range (line 1, column 18)"},
    };
    for (const auto& [text, want] : cases) {
        SCOPED_TRACE(text ? text : "(no file)");
        resetAssets();
        // A null text stands for a missing file and an empty one for a file without content; the
        // two give different errors.
        if (text)
            writeText("scenes/build-list.json", text);
        else
            fs::remove(dir / "scenes" / "build-list.json");
        EXPECT_TRUE(has(check(), want)) << check();
        Run r = run();
        // Without a usable build list the game does not start at all, so the message is looked for
        // in the start's error output, not in the log.
        EXPECT_FALSE(r.started);
        EXPECT_TRUE(has(r.startError, want)) << r.startError;
    }
}

// Unlike a broken build list, a broken level does not stop the start: the game scene opens, the
// error goes to the log and the level stays out.
TEST_F(CheckScenesTest, LevelRulesAndEnumerationsHoldInTheCheckAndTheRunAlike) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;  // of Level_01
        const char* error;
    };
    auto dropComponent = [](const char* type) {
        // Returns an edit for the table of cases. `type` is captured as a bare pointer, which is
        // enough for the string literals passed here.
        return [type](nlohmann::json& doc) {
            // A lambda cannot call itself by name, so it is held in a std::function that it
            // captures by reference.
            std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& node) {
                if (node.contains("components")) {
                    auto& list = node["components"];
                    // Going backwards keeps the indexes right, since erasing moves only the later
                    // entries, which have been visited. The test comes before the decrement, so
                    // three entries give 2, 1, 0 and an empty list gives no step, without the
                    // unsigned index wrapping into the body.
                    for (size_t i = list.size(); i-- > 0;)
                        if (list[i]["type"] == type) list.erase(i);
                }
                if (node.contains("children"))
                    for (auto& child : node["children"]) walk(child);
            };
            for (auto& root : doc["objects"]) walk(root);
        };
    };
    const Case cases[] = {
        {"no Level_Base", dropComponent("Level_Base"),
         "scenes/Level_01.scene.json: the level has no Level_Base"},
        {"no ReferenceManager", dropComponent("ReferenceManager"),
         "scenes/Level_01.scene.json: the level has no ReferenceManager"},
        {"an enumeration value out of range",
         [](nlohmann::json& doc) {
             // The number fits the field's JSON type but matches no enumerator, so the error must
             // come from checking the value against the enumeration.
             findComponent(doc["objects"][0], "All_Raw_Material_Info")
                 ->at("fields")["allProducts"][0]["rawMaterial"] = 999;
         },
         R"(component "All_Raw_Material_Info", field "allProducts[0].rawMaterial": unknown )"
         R"(RawMaterial value 999)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAssets();
        nlohmann::json doc = readLevel("Level_01");
        c.edit(doc);
        writeLevel("Level_01", doc);
        EXPECT_TRUE(has(check(), c.error)) << check();
        Run r = run();
        // The start has to succeed here, or the log and scene checks below would say nothing about
        // how the level is handled.
        ASSERT_TRUE(r.started) << r.startError;
        EXPECT_TRUE(has(r.log, c.error)) << r.log;
        EXPECT_EQ(r.scenes, nlohmann::json::array({"Game"})) << "the level is not loaded";
    }
}

// The check finds cycles by following which scene opens which. The run refuses the load that would
// close the cycle and carries on, so each case still ends with the game scene and the level
// loaded.
TEST_F(CheckScenesTest, LoadCyclesAreReportedAndRefusedAtRunTime) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::vector<const char*> checkLines;
        const char* runError;
        std::vector<const char*> scenesAfter;
    };
    // Build index 0 is Boot and 1 is Game. In the last case the check reports the cycle from both
    // files, each chain starting at its own scene. The run enters through Game, so its message
    // begins there: Game -> Level_01 -> Game.
    const Case cases[] = {
        {"a boot scene that loads itself",
         [&] { addLoader("Boot", 0); },
         {R"(scenes/Boot.scene.json: object "Loader", component "LoadGameScene", field )"
          R"("sceneIndex": load cycle refused: Boot -> Boot (each scene loads the next as it )"
          R"(wakes or starts))"},
         "load cycle refused: Boot -> Boot",
         {"Game", "Level_01"}},
        {"a game scene that loads the game scene",
         [&] { addLoader("Game", 1); },
         {R"(scenes/Game.scene.json: object "Loader", component "LoadGameScene", field )"
          R"("sceneIndex": load cycle refused: Game -> Game)"},
         "load cycle refused: Game -> Game",
         {"Game", "Level_01"}},
        {"a level that loads the game scene",
         [&] { addLoader("Level_01", 1); },
         {R"(scenes/Level_01.scene.json: object "Loader", component "LoadGameScene", field )"
          R"("sceneIndex": load cycle refused: Level_01 -> Game -> Level_01)",
          R"(scenes/Game.scene.json: object "LevelLoader", component "ostra.LevelManager": )"
          R"(load cycle refused: Game -> Level_01 -> Game)"},
         "load cycle refused: Game -> Level_01 -> Game",
         {"Game", "Level_01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAssets();
        c.edit();
        std::string report = check();
        for (const char* line : c.checkLines) EXPECT_TRUE(has(report, line)) << report;
        Run r = run();
        ASSERT_TRUE(r.started) << r.startError;
        EXPECT_TRUE(has(r.log, c.runError)) << r.log;
        // The whole list is compared, so a scene loaded twice or left behind would fail as well.
        EXPECT_EQ(r.scenes, nlohmann::json(c.scenesAfter));
    }
}

TEST_F(CheckScenesTest, OverflowingNumbersAndSpecialFilesAreReportedNotFatal) {
    struct Case {
        const char* what;
        std::function<void()> edit;
        const char* error;
    };
    // Replaces the first occurrence only. A failed ASSERT returns from this lambda and not from
    // the test, but it still marks the test as failed.
    auto replaceIn = [&](const char* relative, const char* from, const char* to) {
        std::ifstream in(dir / relative);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string(from).size(), to);
        writeText(relative, text);
    };
    const Case cases[] = {
        {"in a level",
         [&] {
             // The old value moves to a new key "x", so a cost of 500 would become
             // "LevelCompleteCost": 1e309, "x": 500. The file stays well-formed JSON and the range
             // of the number is the only thing wrong.
             replaceIn("scenes/Level_01.scene.json", R"("LevelCompleteCost": )",
                       R"("LevelCompleteCost": 1e309, "x": )");
         },
         R"(scenes/Level_01.scene.json: object "Level", component "Level_Base", field )"
         R"("LevelCompleteCost": number 1e309 is out of range (line)"},
        {"in a template",
         [&] {
             // Puts an extra first element into the array; the old elements follow it, so the
             // brackets and commas still match.
             replaceIn("templates/Cooker.template.json", R"("position": [)",
                       R"("position": [-1e999, )");
         },
         R"(templates/Cooker.template.json: object "Cooker)"},
        {"a scene file that is a pipe",
         [&] {
             fs::remove(dir / "scenes" / "Level_03.scene.json");
             // Opening a pipe for reading waits until someone writes to it. The checker therefore
             // has to look at the kind of file before opening it, or this case would hang.
             ASSERT_EQ(::mkfifo((dir / "scenes" / "Level_03.scene.json").c_str(), 0644), 0);
         },
         "scenes/Level_03.scene.json: not a regular file (a pipe)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetAssets();
        c.edit();
        std::string report = check();
        EXPECT_TRUE(has(report, c.error)) << report;
    }
    // At the start of a run, the level's error is the load error of the check.
    resetAssets();
    // The edit works on the fresh copy, because the loop's last case left a pipe in place of
    // Level_03.
    cases[0].edit();
    Run r = run();
    ASSERT_TRUE(r.started) << r.startError;
    EXPECT_TRUE(has(r.log, cases[0].error)) << r.log;
}
