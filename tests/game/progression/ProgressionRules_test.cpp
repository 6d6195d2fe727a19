// The unlock, upgrade and progress-holder rules of --check-scenes, on the shipped level 2 with
// one thing broken at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelCheck.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Level_Base.h"
#include "game/progression/Area_Upgrade_System.h"
#include "game/progression/NewUnlockSystem.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "tests/game/ShippedLevel.h"

namespace {

/// A shipped level in a world of its own on the current context (as --check-scenes loads each
/// scene on its one context).
struct Shipped : bhtest::ShippedLevel {
    // The level is loaded on the context that is already current, so a test declares its
    // bh::Context before the first Shipped.
    explicit Shipped(const std::string& level = "Level_02")
        : ShippedLevel(level, OnCurrentContext{}) {}
    // Paths are relative to the level root, so "Cooker_2" here appears as "Level/Cooker_2" in a
    // report, and an empty path gives the root itself.
    UnlockedParameters_Cooker& cooker(int i) {
        return at<UnlockedParameters_Cooker>("Cooker_" + std::to_string(i));
    }
    ProductionArea_Upgrade_Parameters& tray(int i) {
        return at<ProductionArea_Upgrade_Parameters>("Cooker_" + std::to_string(i) + "/Tray");
    }
    LevelDataHolder_ForDatabase& holder() { return at<LevelDataHolder_ForDatabase>(""); }
};

// breakIt damages one thing in a freshly loaded level, and expected is a part of the report that
// must then appear. The name is printed only when the case fails.
struct ProgressionCase {
    const char* name;
    std::function<void(Shipped&)> breakIt;
    const char* expected;
};

}  // namespace

// An empty report is the baseline for the broken cases below. The levels share one context, so
// levels 2 to 4 are also compared with one another here, as they are in a full check run.
TEST(ProgressionRules, TheShippedLevelsPass) {
    bh::Context context;
    for (const char* level : {"Level_01", "Level_02", "Level_03", "Level_04", "Level_05"}) {
        Shipped s(level);
        ASSERT_NE(s.scene, nullptr) << level;
        EXPECT_EQ(s.report(), "") << level;
    }
}

TEST(ProgressionRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    bh::Context context;
    // Where a rule has limits, the cases lie outside them: prices of 0 and 2000000 fall on either
    // side of the range from 1 to 1000000, and a ladder of 3 steps has top level 2 because steps
    // count from 0.
    const ProgressionCase cases[] = {
        {"a free locked area", [](Shipped& s) { s.cooker(2).Area_Unlock_Cost = 0; },
         "\"Level/Cooker_2\", component \"UnlockedParameters_Cooker\", field "
         "\"Area_Unlock_Cost\": is 0; a locked area's price is from 1 to 1000000"},
        {"a price nobody can pay", [](Shipped& s) { s.cooker(3).Area_Unlock_Cost = 2000000; },
         "field \"Area_Unlock_Cost\": is 2000000"},
        {"a step for nothing", [](Shipped& s) { s.tray(1).upgrade_Orders[0].UpgradationCost = 0; },
         "\"Level/Cooker_1/Tray\", component \"ProductionArea_Upgrade_Parameters\", field "
         "\"UpgradationCost\": of step 0 is 0"},
        {"a wrong top level", [](Shipped& s) { s.tray(1).MaxUpgradeLevel = 5; },
         "field \"MaxUpgradeLevel\": is 5 for 3 steps; it must be 2"},
        {"more capacity than slots",
         [](Shipped& s) { s.tray(2).upgrade_Orders[2].Max_Capacity_of_Products = 40; },
         "field \"Max_Capacity_of_Products\": of step 2 is 40 for 16 slots"},
        {"a locked area without a pad", [](Shipped& s) { s.cooker(2).newUnlockSystem = nullptr; },
         "field \"newUnlockSystem\": names no pay pad"},
        {"a pad naming another area",
         [](Shipped& s) {
             // The pad still names an area, just the wrong one, so a null check would not notice.
             // The complaint is expected on the pad, not on the cooker.
             s.at<NewUnlockSystem>("Pads/CookerPad_2").unlockedParameters = &s.cooker(3);
         },
         "\"Level/Pads/CookerPad_2\", component \"NewUnlockSystem\", field \"unlockedParameters\""},
        {"a locked cooker's upgrade pad showing",
         [](Shipped& s) { s.cooker(2).area_Upgrade_System->object().setActive(true); },
         "field \"area_Upgrade_System\": names an upgrade pad that starts active while the area "
         "is locked"},
        {"an area left out of the holder",
         [](Shipped& s) { s.holder().unlockedParameters_Bases_of_Level.pop_back(); },
         "field \"unlockedParameters_Bases_of_Level\": lists 9 of the 10 stations"},
        {"two ladders swapped",
         [](Shipped& s) {
             // Swapping keeps all 7 entries, so a comparison of counts alone would pass; the order
             // of the list has to be checked too.
             auto& l = s.holder().productionArea_Upgrades;
             std::swap(l[1], l[2]);
         },
         "field \"productionArea_Upgrades\": lists 7 of the 7 stations under the holder, or not "
         "in hierarchy order"},
        {"a ladder twice",
         [](Shipped& s) {
             // Overwriting an entry also keeps the length at 7, but one ladder is now listed twice
             // and another is missing.
             auto& l = s.holder().productionArea_Upgrades;
             l[1] = l[2];
         },
         "names Level/Cooker_1/Tray twice"},
        {"the player's ladder not first",
         [](Shipped& s) { s.holder().player_Upgrade_Parameters.clear(); },
         "field \"player_Upgrade_Parameters\": must begin with the level root's player ladder"},
        {"a base name that is a path",
         [](Shipped& s) { s.holder().AreaStatusFile_Upgrade = "../prefs"; },
         "field \"AreaStatusFile_Upgrade\": \"../prefs\" is not a plain name"},
    };
    for (const ProgressionCase& c : cases) {
        // Each case loads the level again, so damage from one case cannot show up in the report of
        // the next.
        Shipped s;
        ASSERT_NE(s.scene, nullptr);
        c.breakIt(s);
        std::string out = s.report();
        // One broken part can lead to more than one complaint, so the report is searched for the
        // expected text and printed whole on failure.
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
    }
}

// Here the fault lies between levels, not inside one. Levels 2 and 3 are loaded intact and
// reported first, then level 4 is broken and its report must name the mismatch with what came
// before.
TEST(ProgressionRules, LevelsTwoToFourMustFitTheSameProgressFiles) {
    struct Shared {
        const char* name;
        std::function<void(Shipped& three, Shipped& four)> breakIt;
        const char* expected;  // in Level_04's report
    };
    const Shared cases[] = {
        {"a ladder of another length among the shared records",
         [](Shipped&, Shipped& four) { four.tray(2).upgrade_Orders.pop_back(); },
         "the lists do not begin with Level_02's records (the same stations, ladders of the "
         "same step counts); levels 2 to 4 share the progress files of index 5"},
        {"another station in place of a shared one",
         [](Shipped&, Shipped& four) {
             // The list keeps its length and its members; only the places of entries 0 and 4
             // change. Records are matched by position, so that is already a mismatch.
             auto& l = four.holder().unlockedParameters_Bases_of_Level;
             std::swap(l[0], l[4]);
         },
         "the lists do not begin with Level_02's records"},
        {"stations of its own in two of the levels",
         [](Shipped&, Shipped& four) {
             // Repeating the last station makes the list one entry longer. Level 3 already has
             // stations beyond the shared records, and only one of the levels may have them.
             auto& l = four.holder().unlockedParameters_Bases_of_Level;
             l.push_back(l.back());
         },
         "lists stations past Level_02's records, and so does Level_03"},
    };
    for (const Shared& c : cases) {
        bh::Context context;  // one check run: the levels are compared within it
        {
            // Level 2 must be reported first because the later levels are measured against its
            // records. The inner scope then unloads it, so the comparison works from what the
            // check kept in the context.
            Shipped two("Level_02");
            EXPECT_EQ(two.report(), "");
        }
        // Level 3 keeps its construction site's brick cookers past the shared records.
        Shipped three("Level_03");
        // The third case depends on level 3 really having more stations than level 2, so this is
        // tested first. The temporary level 2 is only measured, not reported.
        EXPECT_GT(three.holder().unlockedParameters_Bases_of_Level.size(),
                  Shipped("Level_02").holder().unlockedParameters_Bases_of_Level.size());
        EXPECT_EQ(three.report(), "") << c.name;
        Shipped four("Level_04");
        // The damage is done after level 3 has been reported, so it can affect level 4's report
        // alone.
        c.breakIt(three, four);
        std::string out = four.report();
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
    }
}
