// The garbage bin from the player's side: standing in it empties the stack from the top, the
// first product a second after the first visit begins and then one every 0.05 s, each landing
// in the bin a second after it was thrown and going back to its pool.
#include <gtest/gtest.h>

#include <vector>

#include "game/economy/GarbageSystem.h"
#include "game/economy/GarbageTrigger_UI_Canvas.h"
#include "game/ui/Items_In_Player_UI_Manager.h"
#include "tests/scenario/economy/EconomyScene.h"

namespace {

// Each test opens a level through EconomyScene, fills the player's stack from the burger tray,
// then either stands the player in the bin or calls the throw directly. A product leaves the stack
// when it is thrown and is switched off later, when it lands, so the tests check the stack count
// and the count in the air separately.
class GarbageBin : public EconomyScene {
  protected:
    GarbageSystem& bin() const { return *ReferenceManager::Instance()->garbageSystem; }
    GarbageTrigger_UI_Canvas& sign() const {
        return *bin().object().findChild("SignZone")->getComponent<GarbageTrigger_UI_Canvas>();
    }
    void standInBin() { player().setPosition(bin().object().position()); }
    double now() const { return world->time().time; }
    // A missing row gives -1, so a row that has counted down to 0 can be told from no row at all.
    int shownBurgers() const {
        Items_In_Player_UI_Info* r =
            Items_In_Player_UI_Manager::Instance()->row(RawMaterial::Burger);
        return r ? r->Quantity : -1;
    }
    // Taken before the throws, because a thrown product leaves AllProductsAvalible and could not
    // be found there afterwards. The order runs from the bottom of the stack to the top.
    std::vector<bh::Object*> carriedObjects() const {
        std::vector<bh::Object*> out;
        for (auto& item : stack()->AllProductsAvalible) out.push_back(&item->object());
        return out;
    }
};

class GarbageBinLevels : public GarbageBin, public ::testing::WithParamInterface<int> {};

TEST_P(GarbageBinLevels, FirstProductAfterASecondThenOneEveryStepInterval) {
    loadInGame(GetParam());
    ProductionArea_Base& tray = *trayFor(RawMaterial::Burger);
    give(tray, 5);
    const std::vector<bh::Object*> thrown = carriedObjects();
    ASSERT_EQ(shownBurgers(), 5);

    standInBin();
    const double entered = now();
    ASSERT_TRUE(runUntil([&] { return stack()->curently_Product_In_Player == 4; }, 3));
    EXPECT_NEAR(now() - entered, 1.0, 0.05);
    const double first = now();
    ASSERT_TRUE(runUntil([&] { return stack()->curently_Product_In_Player == 0; }, 2));
    // Four more at 0.05 s each, rounded up to whole physics steps.
    EXPECT_NEAR(now() - first, 4 * 0.05, 0.05);
    // The last four throws take about 0.2 s, less than one flight, so the first product has not
    // landed yet when the stack is already empty.
    EXPECT_EQ(bin().inTheAir(), 5);
    EXPECT_TRUE(stack()->AllProductsAvalible.empty());
    EXPECT_EQ(shownBurgers(), 0);
    EXPECT_FALSE(stripShown());

    ASSERT_TRUE(runUntil([&] { return bin().inTheAir() == 0; }, 2));
    // The last product leaves 4 * 0.05 = 0.2 s after the first and then needs its full flight, so
    // the bin is clear at 0.2 + kThrowSeconds.
    EXPECT_NEAR(now() - first, 4 * 0.05 + GarbageSystem::kThrowSeconds, 0.1);
    EXPECT_EQ(bin().thrownCount(), 5);
    for (bh::Object* o : thrown) EXPECT_FALSE(o->activeSelf()) << "a thrown product is still out";

    // The timer is not reset on leaving: a later visit throws in the first step.
    away();
    give(tray, 2);
    standInBin();
    const double back = now();
    ASSERT_TRUE(runUntil([&] { return stack()->curently_Product_In_Player == 1; }, 1));
    EXPECT_LT(now() - back, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Levels, GarbageBinLevels, ::testing::Values(1, 3));

TEST_F(GarbageBin, TheSignPopsUpWhileThePlayerIsNear) {
    loadInGame(2);
    bh::Object& s = *sign().signObject;
    EXPECT_EQ(s.localScale.x, 0);
    standInBin();
    runFor(1.0);
    EXPECT_NEAR(s.localScale.x, GarbageTrigger_UI_Canvas::kSignScale, 1e-5);
    EXPECT_NEAR(sign().Trash->localScale.x, GarbageTrigger_UI_Canvas::kTrashScale, 1e-5);
    away();
    runFor(1.0);
    EXPECT_EQ(s.localScale.x, 0);
    EXPECT_NEAR(sign().Trash->localScale.x, 1, 1e-5);
}

TEST_F(GarbageBin, AProductPickedUpWhileThrowsAreInTheAirStaysAndTheThrownOnesGo) {
    loadInGame(2);
    ProductionArea_Base& tray = *trayFor(RawMaterial::Burger);
    give(tray, 3);
    const std::vector<bh::Object*> before = carriedObjects();
    // Two direct calls throw before[2] and then before[1] without any wait. The landings must
    // retire those two objects, not whatever is on top by then, which is the newly picked product.
    bin().RemoveItems_FromPlayer(*stack());
    bin().RemoveItems_FromPlayer(*stack());
    give(tray, 1);
    const bh::Object* picked = carriedObjects().back();
    ASSERT_TRUE(runUntil([&] { return bin().inTheAir() == 0; }, 3));

    EXPECT_EQ(carriedObjects(),
              (std::vector<bh::Object*>{before[0], const_cast<bh::Object*>(picked)}));
    EXPECT_EQ(stack()->curently_Product_In_Player, 2);
    EXPECT_EQ(shownBurgers(), 2);
    EXPECT_FALSE(before[1]->activeSelf());
    EXPECT_FALSE(before[2]->activeSelf());
    EXPECT_TRUE(picked->activeSelf());
}

TEST_F(GarbageBin, AnEmptyPlayerInTheBinLosesNothingAndTheTimerRunsOn) {
    loadInGame(2);
    standInBin();
    runFor(1.5);
    EXPECT_EQ(bin().thrownCount(), 0);
    // The one-second wait runs out even with nothing to throw, so after 1.5 s the timer is below
    // zero.
    EXPECT_LT(bin().t_For_Prod_in_Player, 0);
}

}  // namespace
