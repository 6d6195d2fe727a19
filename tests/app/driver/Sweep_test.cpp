// The game driven through the driver's command handling as a script would drive it, in process:
// scene loads of every kind at every second of a level start, and every read command on every
// object of every level. The sanitizer build runs the same tests, so a freed manager read by a
// component, or an object or coroutine frame never freed, fails them there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ReferenceManager.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

class Sweep : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = bhtest::uniqueTempPath("bunhouse-sweep-" + name);
        fs::remove_all(dir);
    }
    void TearDown() override {
        game.reset();
        fs::remove_all(dir);
    }
    /// A fresh data folder and the game started in `level` (1-based).
    void start(int level) {
        game.reset();
        fs::remove_all(dir);
        app::Options o;
        o.headless = o.driver = true;
        o.dataDir = dir.string();
        o.level = level;
        game = std::make_unique<app::App>(o);
        ASSERT_TRUE(game->init());
        // Level-data complaints of a level loaded on top of another are expected here.
        bh::Log::setLevel(bh::LogLevel::Off);
        // The terms are accepted, so the boot scene opens the game scene once its bar is full.
        ok("setpref PolicyAgreed int 1");
        ASSERT_TRUE(game->startGame());
        ASSERT_TRUE(runUntilLevelLoaded("Level_0" + std::to_string(level)));
    }
    /// Steps until a scene of that name is loaded (from the boot scene: its loading bar, then
    /// the game scene, which loads the level), at most a minute.
    bool runUntilLevelLoaded(const std::string& level) {
        for (int frame = 0; frame < 3600; ++frame) {
            if (game->world().findScene(level)) return true;
            ok("step 1");
        }
        return false;
    }
    /// One command through the driver; the answer is one JSON object, and a refusal is a
    /// refusal, never a failure inside the command.
    nlohmann::json say(const std::string& line) {
        bool quit = false;
        const std::string text = game->driver().handle(line, quit);
        nlohmann::json a = nlohmann::json::parse(text, nullptr, false);
        EXPECT_TRUE(a.is_object() && a.contains("ok")) << line << " -> " << text;
        if (!a.is_object()) return nlohmann::json::object();
        if (a.value("ok", false) == false) {
            const std::string error = a.value("error", std::string("(no error text)"));
            EXPECT_EQ(error.rfind("internal error", 0), std::string::npos)
                << line << " -> " << error;
        }
        return a;
    }
    nlohmann::json ok(const std::string& line) {
        nlohmann::json a = say(line);
        EXPECT_EQ(a.value("ok", false), true) << line << " -> " << a.dump();
        return a;
    }
    /// Every object the world holds is in a loaded scene (once a frame has ended): nothing
    /// stays behind in a scene that went.
    void expectNothingLeftBehind(const std::string& when) {
        bh::World& w = game->world();
        size_t reachable = 0;
        w.forEachObject([&](bh::Object&) {
            ++reachable;
            return true;
        });
        EXPECT_EQ(w.objectCount(), reachable) << "objects outside the loaded scenes " << when;
    }
    /// `get` of every component (all its fields, then each field), `active` and `station` of
    /// every object of the loaded scenes.
    void readEverything() {
        bh::World& w = game->world();
        struct Target {
            std::string path;
            std::vector<std::string> types;
        };
        std::vector<Target> targets;
        w.forEachObject([&](bh::Object& o) {
            Target t{w.pathOf(o), {}};
            for (auto& c : o.components()) t.types.emplace_back(c->typeName());
            targets.push_back(std::move(t));
            return true;
        });
        ASSERT_GT(targets.size(), 100u);
        for (const Target& t : targets) {
            const std::string path = "\"" + t.path + "\"";
            ok("active " + path);
            say("station " + path);
            for (const std::string& type : t.types) {
                nlohmann::json all = ok("get " + path + " " + type);
                if (!all.contains("fields")) continue;
                for (auto& [field, value] : all["fields"].items()) {
                    nlohmann::json one = ok("get " + path + " " + type + " " + field);
                    EXPECT_EQ(one["value"], value) << t.path << " " << type << "." << field;
                }
            }
        }
        ok("carried");
        ok("time");
        ok("prefs");
    }
    /// Runs the level start of `level`, just loaded, until the gameplay camera is live: the
    /// truck's drive (4 s), the copies' flights, the reveal and the camera's move back to the
    /// player. Returns its length in whole seconds.
    int runLevelStart(const std::string& level) {
        for (int second = 1; second <= 60; ++second) {
            ok("run 1");
            // Not there yet while a boot scene loads the game scene.
            if (say("active " + level + "/Level/Cameras/MainCam").value("active", false))
                return second;
        }
        ADD_FAILURE() << level << " has not started after a minute";
        return 60;
    }
    /// The level start of the loaded level has played out: the truck has thrown and landed
    /// every copy, the start sequences ran once and the gameplay camera is live.
    void expectLevelStarted(const std::string& level) {
        LevelStart_Truck_Unloading* truck = LevelStart_Truck_Unloading::Instance();
        Level_Base* root = Level_Base::Instance();
        ASSERT_NE(truck, nullptr);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->object().scene()->name(), level);
        EXPECT_EQ(truck->copiesSent, static_cast<int>(root->All_Objs_GatherAble.size()));
        EXPECT_EQ(truck->copiesLanded, truck->copiesSent);
        EXPECT_EQ(root->startSequencesCount, 1);
        EXPECT_EQ(ok("active " + level + "/Level/Cameras/MainCam")["active"], true);
    }

    fs::path dir;
    std::unique_ptr<app::App> game;
};

// A level loaded on top at the truck's stop (4.0 s) lost its root to its own level root as it
// woke, but its reference manager, waking under it, took the place of the live one: the truck
// kept that one across frames and read its unloading speed after it was freed. Now the dying
// one never counts and the truck keeps only handles and values: the first level starts.
TEST_F(Sweep, ALevelLoadedOnTopAtTheTruckStopLeavesTheLevelStartAlone) {
    for (const char* top : {"Level_02", "Level_01", "Game"}) {
        SCOPED_TRACE(top);
        start(1);
        ok("run 4");
        ok(std::string("load ") + top + " additive");
        runLevelStart("Level_01");
        ReferenceManager* refs = ReferenceManager::Instance();
        ASSERT_NE(refs, nullptr) << "the live reference manager was pushed out";
        EXPECT_EQ(refs->object().scene()->name(), "Level_01");
        expectLevelStarted("Level_01");
        expectNothingLeftBehind("after the load on top");
    }
}

// The truck of a replaced level still stands for one frame. Its drive ended in that frame and
// started the unloading there, on the new level's root: the new level's first copy flew out
// before its own truck had arrived.
TEST_F(Sweep, AReplacingLoadAtTheTruckStopLeavesTheNewLevelAlone) {
    for (const char* next : {"Game", "Level_01"}) {
        SCOPED_TRACE(next);
        start(1);
        ok("run 4");
        ok(std::string("load ") + next);
        ok("step 1");
        nlohmann::json copies = ok("find GatherAble_Obj")["paths"];
        ASSERT_EQ(copies.size(), 6u);
        for (const auto& p : copies) {
            const std::string path = p.get<std::string>();
            EXPECT_EQ(path.rfind("Level_01/Level/StartTruck/Cargo/", 0), 0u) << path;
            EXPECT_EQ(ok("active \"" + path + "\"")["active"], false) << path;
        }
        runLevelStart("Level_01");
        expectLevelStarted("Level_01");
    }
}

// Boot reloaded at the truck's stop and again a second later: copies thrown by a replaced truck
// became roots of the scene being unloaded and were never destroyed, surviving every later
// load, and leaked when the process ended.
TEST_F(Sweep, ReloadingBootDuringTheLevelStartLeavesNothingBehind) {
    start(1);
    ok("run 4");
    ok("load Boot");
    ok("run 1");
    expectNothingLeftBehind("after the first reload");
    ok("load Boot");
    ok("run 3");
    expectNothingLeftBehind("after the second reload");
    runLevelStart("Level_01");
    expectLevelStarted("Level_01");
}

class SweepLevel : public Sweep, public ::testing::WithParamInterface<int> {
  protected:
    std::string level() const { return "Level_0" + std::to_string(GetParam()); }
    std::string other() const { return "Level_0" + std::to_string(GetParam() % 5 + 1); }
};

// Every read command on every object, at the level's first frame, during the unloading and
// after the start; and the commands a hostile script sends, refused or answered.
TEST_P(SweepLevel, EveryReadOfEveryObjectAnswers) {
    start(GetParam());
    ok("step 1");
    readEverything();
    ok("run 6");
    readEverything();
    runLevelStart(level());
    expectLevelStarted(level());
    readEverything();

    std::string withNul = "get \"" + level() + "/Level";
    withNul += '\0';
    withNul += "x\" Level_Base";
    for (const std::string& line :
         {std::string("setpref a int 1 2"), std::string("step 1 2"), std::string("run 1 2"),
          std::string("time x"), std::string("prefs x"), std::string("load Game additive x"),
          withNul, std::string("get \"\" Level_Base"), std::string("load NoSuchScene"),
          std::string("run 1e300"), std::string("step 99999999999999999999")})
        say(line);
    ok("load " + level() + " additive");
    ok("load " + level() + " additive");
    ok("run 1");
    const nlohmann::json found = ok("find Level_Base")["paths"];
    for (const auto& p : found) say("get \"" + p.get<std::string>() + "\" Level_Base");
    expectNothingLeftBehind("after the hostile commands");
}

// A scene loaded on top at every second of the level start, one after another: another level,
// the same level again, the game scene. The level start plays on under them.
TEST_P(SweepLevel, LoadsOnTopAtEverySecondOfTheLevelStart) {
    start(GetParam());
    const int length = runLevelStart(level());
    ok("load Game");
    const std::string onTop[] = {other(), level(), "Game"};
    for (int second = 0; second <= length; ++second) {
        SCOPED_TRACE(second);
        ok("load " + onTop[second % 3] + " additive");
        ok("run 1");
        expectNothingLeftBehind("after a load on top at " + std::to_string(second) + " s");
    }
    expectLevelStarted(level());
}

// A replacing load at every second of a level start, each one starting the next level start:
// the game scene, the boot scene (on top, it replaces everything too), the level on its own,
// another level.
TEST_P(SweepLevel, ReplacingLoadsAtEverySecondOfTheLevelStart) {
    start(GetParam());
    const int length = runLevelStart(level());
    const std::string instead[] = {"Game", "Boot", "Boot additive", level(), other()};
    ok("load Game");
    for (int second = 0; second <= length; ++second) {
        SCOPED_TRACE(second);
        ok("run " + std::to_string(second));
        ok("load " + instead[second % 5]);
        ok("step 1");
        expectNothingLeftBehind("after a replacing load at " + std::to_string(second) + " s");
    }
    ok("load Game");
    EXPECT_EQ(runLevelStart(level()), length);
    expectLevelStarted(level());
}

INSTANTIATE_TEST_SUITE_P(Levels, SweepLevel, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Level_0" + std::to_string(info.param); });
