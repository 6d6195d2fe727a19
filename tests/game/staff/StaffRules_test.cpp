// The staff rules of --check-scenes, on the shipped level 3 with one thing broken at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelCheck.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GarbageSystem.h"
#include "game/level/Level_Base.h"
#include "game/player/WorkerReciever_In_Player.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Workers.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/progression/UnlockedParameters_WaiterAI.h"
#include "game/staff/WaiterAI_TableServing.h"
#include "tests/game/ShippedLevel.h"

namespace {

// Loads level 3 without needing a context declared by the test, and looks up parts by paths
// relative to the level root.
struct StaffLevel3 : bhtest::ShippedLevel {
    StaffLevel3() : ShippedLevel("Level_03") {}
    UnlockedParameters_Cooker& cooker(int i) {
        return at<UnlockedParameters_Cooker>("Cooker_" + std::to_string(i));
    }
};

// One way to damage the level, paired with a piece of text that the report must then contain.
struct StaffCase {
    const char* name;
    std::function<void(StaffLevel3&)> breakIt;
    const char* expected;
};

}  // namespace

// The intact level must give an empty report; otherwise a case below could find its text without
// its damage being the cause.
TEST(StaffRules, TheShippedLevelPasses) {
    StaffLevel3 s;
    ASSERT_NE(s.scene, nullptr);
    EXPECT_EQ(s.report(), "");
}

TEST(StaffRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    // The cases cover three kinds of fault: references or lists that are emptied or too short,
    // references to an object of the wrong kind, and points that exist but cannot be walked to.
    const StaffCase cases[] = {
        {"no waiter point at a cooker",
         [](StaffLevel3& s) { s.cooker(2).WaiterStaning_position = nullptr; },
         "Cooker_2\", component \"UnlockedParameters_Cooker\", field "
         "\"WaiterStaning_position\": names no object"},
        {"no worker point at a cooker",
         [](StaffLevel3& s) { s.cooker(1).WaiterStaning_Pos_For_Boxes = nullptr; },
         "field \"WaiterStaning_Pos_For_Boxes\": names no object"},
        {"no drop area", [](StaffLevel3& s) { s.cooker(3).dropArea_Boxes = nullptr; },
         "field \"dropArea_Boxes\": names no object"},
        {"no output area", [](StaffLevel3& s) { s.cooker(3).ProductArea = nullptr; },
         "field \"ProductArea\": names no object"},
        {"entry 0 locked while another is open",
         [](StaffLevel3& s) {
             // Both states are set outright, so the case does not depend on how the shipped level
             // starts them. Cooker_1 is entry 0 of the level's list, and it must not be locked
             // while a later entry is open.
             s.cooker(1).AreaStatus = Status::Locked;
             s.cooker(2).AreaStatus = Status::Unlocked;
         },
         "component \"Level_Base\", field \"UnlockedParameters\": entry 0 is locked"},
        {"no cooker entries",
         [](StaffLevel3& s) { s.at<Level_Base>("").UnlockedParameters.clear(); },
         "field \"UnlockedParameters\": lists no cooker"},
        {"no pile point",
         [](StaffLevel3& s) {
             s.at<ProductionArea_Boxes>("BoxPile").WaiterPickUp_Position = nullptr;
         },
         "component \"ProductionArea_Boxes\", field \"WaiterPickUp_Position\": names no object"},
        {"no bin point",
         [](StaffLevel3& s) {
             s.at<GarbageSystem>("Furniture/Bin").StandingPosFor_Waiter = nullptr;
         },
         "component \"GarbageSystem\", field \"StandingPosFor_Waiter\": names no object"},
        {"too few follow positions",
         [](StaffLevel3& s) {
             // Shrinking keeps the first two positions valid, so the complaint comes from the
             // count, 2 places for 6 followers, and not from a null entry.
             s.at<WorkerReciever_In_Player>("Player").workers_In_Player.resize(2);
         },
         "field \"workers_In_Player\": has 2 follow positions for 6 followers"},
        {"a hire pad naming a box worker for a waiter",
         [](StaffLevel3& s) {
             // The field accepts the base type, so a box worker's stack can be assigned without a
             // compile error. The check has to find out whose stack it is.
             s.at<UnlockedParameters_WaiterAI>("Staff/WaiterArea_1").itemReciver_Waiter_AI =
                 &s.at<ProductReciever_Base>("Staff/BoxWorker_1");
         },
         "field \"itemReciver_Waiter_AI\": names no stack of a WaiterAI_TableServing"},
        {"a waiter point inside its table",
         [](StaffLevel3& s) {
             // The point still exists, so it passes a null check. Moved to 0.2 from its parent's
             // origin, it lies inside the table, where no path from the waiter can end.
             s.at<Table_Base>("Furniture/Table_1/DiningTable")
                 .WaiterStatndig_Position->localPosition = {0.2f, 0, 0};
         },
         "field \"WaiterStatndig_Position\": cannot be reached on the navigation mesh from "
         "Level/Staff/Waiter_1"},
        {"a cooker point off the floor",
         [](StaffLevel3& s) {
             // An offset of 300 puts the point far outside the walkable floor. The route is tried
             // from a box worker, since that is who uses this point.
             s.cooker(2).WaiterStaning_Pos_For_Boxes->localPosition = {0, 0, 300};
         },
         "field \"WaiterStaning_Pos_For_Boxes\": cannot be reached on the navigation mesh from "
         "Level/Staff/BoxWorker_1"},
        {"a follower template without Blend",
         [](StaffLevel3& s) {
             // The template hangs under an inactive parent, so it is not active in the level
             // itself and serves only as the source of the prefab.
             bh::Object& shelf = s.w.createObject("Templates", nullptr, s.scene);
             shelf.setActive(false);
             bh::Object& bare = s.w.createObject("Bare", &shelf);
             // The Animator is present but has no parameters added, so the case tests the search
             // for the float and not merely for the component.
             bare.addComponent<bh::Animator>();
             s.at<ProductionArea_Workers>("Staff/WorkerPad").ProductPrefeb = bh::Prefab::of(&bare);
         },
         "field \"ProductPrefeb\": has no Animator with the float \"Blend\""},
    };
    for (const StaffCase& c : cases) {
        // A fresh level for each case keeps the damage apart, and the null check stops the test
        // before breakIt would use a level that failed to load.
        StaffLevel3 s;
        ASSERT_NE(s.scene, nullptr);
        c.breakIt(s);
        std::string out = s.report();
        // Only the expected part has to appear, since one fault may bring further complaints; on
        // failure the case name and the full report are printed.
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
    }
}
