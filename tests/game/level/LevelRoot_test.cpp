/*
 * Builds a small level by hand and calls the level root directly, without running a frame. The
 * helpers add cookers and decorations to the lists that the root reads, so a test sets the state
 * first and asks afterwards. One test follows decorations through the primary unlock; the others
 * draw recipes with some cookers open and with none.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/level/Level_Base.h"
#include "game/level/ObjToActivate.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"

// The level root's two answers, on a small hand-built level: which objects the primary-unlock
// state shows, and which recipe a new order asks for.
class LevelRoot : public ::testing::Test {
  protected:
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Off);
        root = &w.createObject("Level");
        level = root->addComponent<Level_Base>();
        holder = root->addComponent<LevelDataHolder_ForDatabase>();
    }
    // The log level is set through a static call and outlives the fixture; left off, it would
    // silence errors in later tests.
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }
    // Adds a cooker with its tray to both the level's and the holder's list, so the two agree and
    // keep the order of the calls. IsPrimaryUnlocked follows the status, so a locked cooker starts
    // with it false.
    UnlockedParameters_Cooker* cooker(RawMaterial product, Status status, bool primary) {
        bh::Object& o = w.createObject("Cooker", root);
        auto* area = w.createObject("Tray", &o).addComponent<ProductionArea_Base>();
        area->rawMaterial = product;
        auto* u = o.addComponent<UnlockedParameters_Cooker>();
        u->ProductArea = area;
        u->Production_Item = product;
        u->AreaStatus = status;
        u->IsPrimaryUnlockable = primary;
        u->IsPrimaryUnlocked = status == Status::Unlocked;
        level->UnlockedParameters.push_back(u);
        holder->unlockedParameters_Bases_of_Level.push_back(u);
        return u;
    }
    ObjToActivate* decoration(bool primary) {
        auto* d = w.createObject("Decoration", root).addComponent<ObjToActivate>();
        d->Isprimiry = primary;
        level->objToActivates.push_back(d);
        return d;
    }
    // The world owns the objects; the pointers below only refer into it.
    bh::World w{3};
    bh::Object* root = nullptr;
    Level_Base* level = nullptr;
    LevelDataHolder_ForDatabase* holder = nullptr;
};

TEST_F(LevelRoot, PrimaryUnlockStateShowsDecorations) {
    cooker(RawMaterial::Burger, Status::Unlocked, true);
    auto* locked = cooker(RawMaterial::Donut, Status::Locked, true);
    ObjToActivate* always = decoration(true);
    ObjToActivate* later = decoration(false);

    level->CheckForPrimaryUnlockables();  // one primary area still locked
    EXPECT_TRUE(always->object().activeSelf());
    EXPECT_FALSE(later->object().activeSelf());

    // Only the flag changes while AreaStatus stays Locked, so the decorations must follow
    // IsPrimaryUnlocked.
    locked->IsPrimaryUnlocked = true;
    level->CheckForPrimaryUnlockables();
    EXPECT_TRUE(always->object().activeSelf());
    EXPECT_TRUE(later->object().activeSelf());
}

TEST_F(LevelRoot, RecipesComeFromTheOpenCookers) {
    cooker(RawMaterial::Burger, Status::Unlocked, false);
    cooker(RawMaterial::Donut, Status::Unlocked, false);
    cooker(RawMaterial::Sushi, Status::Locked, false);
    int burgers = 0, donuts = 0;
    for (int i = 0; i < 2000; ++i) {
        RawMaterial r = level->get_RandomRecipeFromUnlock();
        // The locked sushi cooker is in the lists too, so a single draw of its product ends the
        // test.
        ASSERT_TRUE(r == RawMaterial::Burger || r == RawMaterial::Donut);
        (r == RawMaterial::Burger ? burgers : donuts)++;
    }
    // With 2000 even draws the share strays by about 0.011 (one standard deviation), so 0.05 is
    // more than four times that: 900 to 1100 burgers pass.
    EXPECT_NEAR(burgers / 2000.0, 0.5, 0.05);
    EXPECT_NEAR(donuts / 2000.0, 0.5, 0.05);
}

TEST_F(LevelRoot, WithNoCookerOpenOrdersAskForTheFirstCookersProduct) {
    // Fish is added first, so it is the answer expected when no cooker is open; corn is there to
    // show that the order decides.
    cooker(RawMaterial::Fish, Status::Locked, false);
    cooker(RawMaterial::Corn, Status::Locked, false);
    EXPECT_EQ(level->get_RandomRecipeFromUnlock(), RawMaterial::Fish);
}
