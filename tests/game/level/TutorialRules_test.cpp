// The tutorial's rules of --check-scenes, on the shipped level 1 with one thing broken at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/LineRenderer.h"
#include "game/core/LevelCheck.h"
#include "game/core/ShowPath.h"
#include "game/level/Tutorial_Manager.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_Table.h"

namespace {

struct TutorialLevel1 {
    bh::World w;
    bh::Scene* scene = nullptr;

    TutorialLevel1() {
        bh::PlayerPrefs::close();
        bh::Log::setLevel(bh::LogLevel::Off);
        auto r = bh::SceneLoader::load(w, "Level_01", 1);
        if (r) scene = *r;
    }
    ~TutorialLevel1() { bh::Log::setLevel(bh::LogLevel::Error); }
    bh::Object& at(const std::string& path) { return *w.findByPath("Level_01/Level/" + path); }
    Tutorial_Manager& tutorial() { return *at("Tutorial").getComponent<Tutorial_Manager>(); }
    std::string report() {
        LevelCheckReport r("Level_01.scene.json");
        LevelChecks::run(w, *scene, r);
        std::string all;
        for (const std::string& l : r.lines()) all += l + "\n";
        return all;
    }
};

struct TutorialCase {
    const char* name;
    std::function<void(TutorialLevel1&)> breakIt;
    const char* expected;
};

}  // namespace

TEST(TutorialRules, TheShippedLevelPasses) {
    TutorialLevel1 s;
    ASSERT_NE(s.scene, nullptr);
    EXPECT_EQ(s.report(), "");
}

TEST(TutorialRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    const TutorialCase cases[] = {
        {"no tutorial",
         [](TutorialLevel1& s) {
             {
                 s.w.destroy(s.at("Tutorial"));
                 s.w.flushDestroyed();
             }
         },
         "has no Tutorial_Manager"},
        {"no cooker", [](TutorialLevel1& s) { s.tutorial().unlockedParameters_Cooker = nullptr; },
         "field \"unlockedParameters_Cooker\": names no cooker"},
        {"a cooker that makes no burger",
         [](TutorialLevel1& s) {
             s.tutorial().unlockedParameters_Cooker->ProductArea->rawMaterial = RawMaterial::Fish;
         },
         "makes no Burger"},
        {"no table", [](TutorialLevel1& s) { s.tutorial().unlockedParameters_Table = nullptr; },
         "field \"unlockedParameters_Table\": names no table"},
        {"a table without its pay pad",
         [](TutorialLevel1& s) {
             s.tutorial().unlockedParameters_Table->newUnlockSystem = nullptr;
         },
         "component \"UnlockedParameters_Table\", field \"newUnlockSystem\""},
        {"no box area", [](TutorialLevel1& s) { s.tutorial().productionArea_Boxes = nullptr; },
         "field \"productionArea_Boxes\": names no box area"},
        {"a player without the guide path",
         [](TutorialLevel1& s) {
             {
                 s.w.destroy(*s.at("Player").getComponent<ShowPath>());
                 s.w.flushDestroyed();
             }
         },
         "\"ShowPath\""},
        {"a guide path without its line",
         [](TutorialLevel1& s) {
             s.at("Player").getComponent<ShowPath>()->lineRenderer = nullptr;
             {
                 s.w.destroy(s.at("Player/GuideLine"));
                 s.w.flushDestroyed();
             }
         },
         "no LineRenderer is under the player"},
    };
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialLevel1 s;
        ASSERT_NE(s.scene, nullptr);
        c.breakIt(s);
        EXPECT_NE(s.report().find(c.expected), std::string::npos) << s.report();
    }
}
