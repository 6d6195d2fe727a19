// The dining rules of --check-scenes, on the shipped level 2 with one thing broken at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/SceneLoader.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/LevelCheck.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/Table_Base.h"
#include "tests/game/ShippedLevel.h"

namespace {

// Loads the shipped level afresh for each instance, so a test may damage it freely.
struct Level2 : bhtest::ShippedLevel {
    Level2() : ShippedLevel("Level_02") {}
    // The number is part of the object's name, so table(2) is Furniture/Table_2/DiningTable and k
    // is no list index.
    Table_Base& table(int k) {
        return at<Table_Base>("Furniture/Table_" + std::to_string(k) + "/DiningTable");
    }
    CustomerManager& customers() { return at<CustomerManager>("Customers"); }
};

// One way to break the level, with a piece of text the report must then contain. The name only
// labels a failure.
struct DiningCase {
    const char* name;
    std::function<void(Level2&)> breakIt;
    const char* expected;
};

}  // namespace

// The baseline for the cases below: with an empty report here, a finding there comes from the part
// that was broken.
TEST(DiningRules, TheShippedLevelPasses) {
    Level2 s;
    ASSERT_NE(s.scene, nullptr);
    EXPECT_EQ(s.report(), "");
}

TEST(DiningRules, EachBrokenPartIsNamedWithItsObjectAndField) {
    const DiningCase cases[] = {
        {"five seats",
         [](Level2& s) {
             // Table 2 ships with four seats, so one more breaks the limit. The serving points
             // grow along with the seats, so the two counts stay equal and the finding is about
             // the limit alone.
             Table_Base& t = s.table(2);
             t.customerPos_ArondTable.push_back(t.customerPos_ArondTable.front());
             t.ServingPositons_AtTable.push_back(t.ServingPositons_AtTable.front());
         },
         "\"Level/Furniture/Table_2/DiningTable\", component \"Table_Base\", field "
         "\"customerPos_ArondTable\": has 5 seats; a table has 1 to 4"},
        {"a seat without a serving point",
         [](Level2& s) { s.table(1).ServingPositons_AtTable.pop_back(); },
         "field \"ServingPositons_AtTable\": has 1 serving points for 2 seats"},
        {"no waiter standing point",
         [](Level2& s) { s.table(3).WaiterStatndig_Position = nullptr; },
         "\"Level/Furniture/Table_3/DiningTable\", component \"Table_Base\", field "
         "\"WaiterStatndig_Position\": names no object"},
        {"a shared bubble",
         [](Level2& s) { s.table(3).order_UI_Manager = s.table(1).order_UI_Manager; },
         "shares its bubble with Level/Furniture/Table_1/DiningTable"},
        {"too few slots", [](Level2& s) { s.table(2).order_UI_Manager->order_UI_Infos.resize(1); },
         "has 1 slots; a table of 4 seats selling 3 kinds needs 3"},
        {"no trigger on the table",
         [](Level2& s) { s.table(1).getComponent<bh::BoxCollider>()->isTrigger = false; },
         "the table's object has no trigger collider for its serving zone"},
        {"a seat inside the table",
         [](Level2& s) {
             // A local position of zero moves the seat onto its parent's origin, within the
             // table's footprint. The report counts seats from 0, so index 1 here is its seat 1.
             s.table(2).customerPos_ArondTable[1]->localPosition = {0, 0, 0};
         },
         "seat 1 cannot be reached on the navigation mesh from the entrance"},
        {"a waiter point inside the table",
         [](Level2& s) {
             // The point stays set but lies too close to the table to be walked to, which is a
             // different finding from the null point above.
             s.table(1).WaiterStatndig_Position->localPosition = {0.3f, 0, 0};
         },
         "field \"WaiterStatndig_Position\": cannot be reached on the navigation mesh"},
        {"an exit off the mesh",
         [](Level2& s) {
             // 300 units away lies beyond the navigation mesh, so no path leads to the exit
             // although the object exists.
             s.customers().Final_pos->localPosition = {0, 0, 300};
         },
         "component \"CustomerManager\", field \"Final_pos\": cannot be reached"},
        {"no templates", [](Level2& s) { s.customers().customers.clear(); },
         "field \"customers\": lists no template"},
    };
    for (const DiningCase& c : cases) {
        // A fresh level for each case keeps one breakage from hiding or causing another.
        Level2 s;
        ASSERT_NE(s.scene, nullptr);
        c.breakIt(s);
        std::string out = s.report();
        // Searching for a part of the report lets one breakage cause further findings without
        // failing the case.
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
    }
}

TEST(DiningRules, CustomerTemplatesMustBeCompleteNotCarveAndEatSlowerThanAFlight) {
    Level2 s;
    ASSERT_NE(s.scene, nullptr);
    CustomerManager& m = s.customers();
    bh::Object& shelf = s.w.createObject("Templates", nullptr, s.scene);
    // The shelf is switched off before anything hangs under it, so the template objects are
    // inactive in the hierarchy and do not act as customers in the level.
    shelf.setActive(false);
    // A copy of a shipped template is complete, so the two changes below are its only defects. It
    // must be made before the list is replaced, since it is copied from the list's first entry.
    bh::Object* look = bh::instantiate(m.customers.front(), &shelf);
    ASSERT_NE(look, nullptr);
    look->getComponent<bh::NavObstacle>()->carving = true;
    look->getComponent<Customer>()->EatingTime = 0.1f;
    // With no components added, this one must draw a finding for each required part.
    bh::Object& bare = s.w.createObject("Bare", &shelf);
    // The template numbers in the report are positions in this list: 0 is the altered copy, 1 the
    // bare object.
    m.customers = {bh::Prefab::of(look), bh::Prefab::of(&bare)};
    std::string out = s.report();
    EXPECT_NE(out.find("template 0: its NavObstacle carves"), std::string::npos) << out;
    EXPECT_NE(out.find("template 0: EatingTime 0.100000 s is not above the item flight"),
              std::string::npos)
        << out;
    // All parts are looked for in one report, so the check must go on after the first missing part
    // instead of stopping there.
    for (const char* part :
         {"Customer", "AICharacterControl", "NavMeshAgent", "HumanoidMover", "Rigidbody",
          "NavObstacle", "Customer_LookAtPlayer", "an Animator with the state \"happy\""})
        EXPECT_NE(out.find(std::string("template 1 has no ") + part), std::string::npos)
            << part << ":\n"
            << out;
}
