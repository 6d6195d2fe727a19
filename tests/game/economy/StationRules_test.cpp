// The bonus station rules of --check-scenes, on the shipped level 2 with one thing broken at a
// time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelCheck.h"
#include "game/economy/BonusTrigger_Manager.h"
#include "tests/game/ShippedLevel.h"

namespace {

// The shipped level 2 with a shortcut to its bonus spawner, the component that the cases below
// break.
struct StationLevel2 : bhtest::ShippedLevel {
    StationLevel2() : ShippedLevel("Level_02") {}
    BonusTrigger_Manager& spawner() { return one<BonusTrigger_Manager>(); }
};

// The change is handed the spawner itself rather than the level, as each station case alters that
// one component.
struct StationCase {
    const char* name;
    std::function<void(BonusTrigger_Manager&)> breakIt;
    const char* expected;
};

}  // namespace

TEST(StationRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    // The reward is compared with the number in the pad's text, so 50 fails against "Get 25 Free
    // Coins". A timer of 1 falls below the shortest cycle of 2 s.
    const StationCase cases[] = {
        {"no spawn point", [](BonusTrigger_Manager& b) { b.ClearPosList(); },
         "\"Level/BonusSpawner\", component \"BonusTrigger_Manager\", field \"BonusSpwanPos\": "
         "names no spawn point"},
        {"a reward its text does not show", [](BonusTrigger_Manager& b) { b.RewardAmount = 50; },
         "field \"RewardAmount\": is 50 but the pad offers \"Get 25 Free Coins\""},
        {"a timer too short", [](BonusTrigger_Manager& b) { b.Ads_Timer = 1; },
         "field \"Ads_Timer\": is 1; a cycle needs at least 2 s"},
        {"no pad template", [](BonusTrigger_Manager& b) { b.BonusPrefeb = {}; },
         "field \"BonusPrefeb\": names no template"},
        {"a template that is no pad",
         [](BonusTrigger_Manager& b) { b.BonusPrefeb = bh::Prefab("CoinStack_Small"); },
         "the template CoinStack_Small has no BonusTrigger_UI_Canvas on its root"},
    };
    for (const StationCase& c : cases) {
        StationLevel2 s;
        ASSERT_NE(s.scene, nullptr);
        // Checked before each change, so a finding afterwards can only come from that change.
        EXPECT_EQ(s.report(), "") << "shipped level, before: " << c.name;
        c.breakIt(s.spawner());
        // The report is built anew on each call and so sees the broken spawner. The second call
        // runs only when the check fails, to print the whole report.
        EXPECT_NE(s.report().find(c.expected), std::string::npos) << c.name << ":\n" << s.report();
    }
}
