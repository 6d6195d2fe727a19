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
#include "tests/game/ShippedLevel.h"

namespace {

// Level 1 loaded afresh by each instance, so a test may damage it freely. The tutorial is looked
// up by path on each call, which means the accessor must not be used once that object has been
// destroyed.
struct TutorialLevel1 : bhtest::ShippedLevel {
    TutorialLevel1() : ShippedLevel("Level_01", 1) {}
    Tutorial_Manager& tutorial() { return at<Tutorial_Manager>("Tutorial"); }
};

// One way to damage the level: breakIt changes exactly the part under test, and expected is a
// fragment that the report must then contain.
struct TutorialCase {
    const char* name;
    std::function<void(TutorialLevel1&)> breakIt;
    const char* expected;
};

}  // namespace

// The baseline for the broken cases: an empty report means no findings, so what the cases below
// provoke comes from their own change.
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
                 // Destruction is only queued until the flush. No frame runs before the report, so
                 // without the flush the tutorial could still be found.
                 s.w.destroy(s.object("Tutorial"));
                 s.w.flushDestroyed();
             }
         },
         "has no Tutorial_Manager"},
        {"no cooker", [](TutorialLevel1& s) { s.tutorial().unlockedParameters_Cooker = nullptr; },
         "field \"unlockedParameters_Cooker\": names no cooker"},
        {"a cooker that makes no burger",
         [](TutorialLevel1& s) {
             // The cooker reference stays valid and only its product changes, which separates this
             // rule from the missing cooker above.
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
                 s.w.destroy(*s.object("Player").getComponent<ShowPath>());
                 s.w.flushDestroyed();
             }
         },
         "\"ShowPath\""},
        {"a guide path without its line",
         [](TutorialLevel1& s) {
             // Clearing the field is not enough for this case: the expected text is about a
             // LineRenderer under the player, so the GuideLine child has to go as well.
             s.object("Player").getComponent<ShowPath>()->lineRenderer = nullptr;
             {
                 s.w.destroy(s.object("Player/GuideLine"));
                 s.w.flushDestroyed();
             }
         },
         "no LineRenderer is under the player"},
    };
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case keeps one case's damage out of the next report.
        TutorialLevel1 s;
        ASSERT_NE(s.scene, nullptr);
        c.breakIt(s);
        // A substring match, because one broken part may lead to further findings. The full report
        // is printed when the fragment is absent.
        EXPECT_NE(s.report().find(c.expected), std::string::npos) << s.report();
    }
}
