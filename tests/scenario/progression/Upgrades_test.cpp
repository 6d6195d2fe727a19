// The upgrade pads and their ladders on the real levels: a tray climbing to "Max", coins that
// land after the last step, the shelf keeping its products, the player's capacity.
#include "engine/physics/Collider.h"
#include "engine/render/Text3D.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/progression/AreaPopCanvasTrigger.h"
#include "tests/scenario/progression/ProgressionScene.h"

using Upgrades = ProgressionScene;

// Levels count from 0 while the pad's text counts from 1, so a ladder of three steps has levels 0,
// 1 and 2 and its pad reads "1", "2" and "3".
TEST_F(Upgrades, ATrayClimbsItsThreeStepsToMaxAndCoinsLandingAfterTheLastDoNothing) {
    start(2);
    Area_Upgrade_System& pad = trayPad(1);
    ProductionArea_Upgrade_Parameters& l = trayLadder(1);
    ASSERT_EQ(l.stepCount(), 3);
    EXPECT_EQ(pad.Upgrade_Cost_Text->text, "50");
    EXPECT_EQ(pad.LevelUpgrade_Text->text, "1");
    // Far more cash than the steps of 50 and 100 cost, so payment ends because the level is
    // reached and not because the purse runs dry.
    setCash(100000);
    ASSERT_TRUE(payUntil(
        pad, [&] { return l.Current_UpgradeLevel == 1; }, 10));
    runFor(1);
    EXPECT_EQ(pad.Upgrade_Cost_Text->text, "100");
    EXPECT_EQ(pad.LevelUpgrade_Text->text, "2");
    EXPECT_EQ(pad.PopInfo_Text->text, "LEVEL 2\nCAPACITY 12\nNEXT 100");
    EXPECT_EQ(l.current_upgrade_Orders.Max_Capacity_of_Products, 12);
    // Level 2 is the last of the three, so the price gives way to "Max" and the pad's collider
    // goes off.
    ASSERT_TRUE(payUntil(
        pad, [&] { return l.Current_UpgradeLevel == 2; }, 10));
    EXPECT_EQ(pad.Upgrade_Cost_Text->text, "Max");
    EXPECT_EQ(pad.LevelUpgrade_Text->text, "3");
    EXPECT_EQ(pad.PopInfo_Text->text, "LEVEL 3\nCAPACITY 16\nMAX");
    EXPECT_FALSE(pad.getComponent<bh::Collider>()->enabled());
    EXPECT_EQ(l.current_upgrade_Orders.Max_Capacity_of_Products, 16);
    // Coins still landing, or landing again, at the top change nothing and save nothing higher.
    int cash = purse().CashAmount;
    // Five deliveries of 40 make 200, twice the last price of 100, so a pad that still counted
    // coins would have enough for another step.
    for (int i = 0; i < 5; ++i) pad.WhenCashDelived(40);
    // Calling the ladder directly goes round the pad, so the ladder itself has to refuse a step
    // past its last level.
    l.Upgrade_Capacity();
    runFor(1);
    EXPECT_EQ(l.Current_UpgradeLevel, 2);
    EXPECT_EQ(purse().CashAmount, cash);
    std::string file = LevelDataHolder_ForDatabase::Instance()->fileText(
        LevelDataHolder_ForDatabase::Kind::Upgrade);
    // Level 3 would be one past the last index, and the saved text must not hold it even though
    // the calls above asked for more.
    EXPECT_EQ(file.find("\"Current_UpgradeLevel\":3"), std::string::npos) << file;
    stepOn(pad);
    // The pad's collider is off by now, so the trigger is also called by hand to show that the pad
    // itself takes no cash at the top.
    pad.OnTriggerEnter(playerCollider());
    runFor(1);
    EXPECT_EQ(purse().CashAmount, cash) << "a pad at the top takes nothing";
    // Its pop-up still opens, saying MAX.
    auto& pop = *pad.object().findChild("PopZone")->getComponent<AreaPopCanvasTrigger>();
    // An open canvas has the scale 0.0125 and a closed one 0. The pop-up's trigger sits on the
    // child PopZone, apart from the pad's own collider.
    EXPECT_FLOAT_EQ(pop.canvas_Img->localScale.x, 0.0125f);
}

TEST_F(Upgrades, AnUpgradedShelfKeepsItsProductsAndGainsRoom) {
    start(2);
    ProductionArea_Bricks& t = *tray(1);
    ProductionArea_Upgrade_Parameters& l = trayLadder(1);
    restore(t, 4);
    setCash(100000);
    ASSERT_TRUE(payUntil(
        trayPad(1), [&] { return l.Current_UpgradeLevel == 1; }, 10));
    EXPECT_EQ(t.CurrentActive_Products, 4);
    EXPECT_EQ(l.current_upgrade_Orders.CurrentActive_Products, 4);
    // Free places are the capacity less the products shown: 12 - 4 = 8 after the step, 9 once one
    // is taken, and 8 again when one is made.
    EXPECT_EQ(l.current_upgrade_Orders.Current_Capacity_of_Products, 12 - 4);
    // A product taken and one made: the free places follow what the shelf shows.
    t.Deactivate();
    EXPECT_EQ(l.current_upgrade_Orders.Current_Capacity_of_Products, 12 - 3);
    t.Active();
    EXPECT_EQ(l.current_upgrade_Orders.Current_Capacity_of_Products, 12 - 4);
    EXPECT_EQ(trayPad(1).Curr_ProductCapacity_Text->text, "4");
    EXPECT_EQ(trayPad(1).Max_ProductCapacity_Text->text, "12");
}

TEST_F(Upgrades, ThePlayersUpgradesRaiseTheCarryingCapacityAtOnceTheLastOneToo) {
    start(2);
    Player_Upgrade_System& pad = playerPad();
    UpgradeLadder_Base& l = *pad.ladder();
    EXPECT_EQ(stack()->CurrentRecievingCapacity, 5);
    setCash(100000);
    // The capacity starts at 5 and gains 2 with each step. Level 0 is checked above, so level 1
    // reads the first entry.
    const int want[] = {7, 9, 11};
    for (int level = 1; level <= 3; ++level) {
        ASSERT_TRUE(payUntil(
            pad, [&] { return l.Current_UpgradeLevel == level; }, 10))
            << level;
        // Read before any further frame runs, so the stack must already have the new capacity when
        // the level changes, on the last step as well.
        EXPECT_EQ(stack()->CurrentRecievingCapacity, want[level - 1]) << level;
        runFor(1);
    }
    EXPECT_EQ(pad.Upgrade_Cost_Text->text, "Max");
    EXPECT_EQ(pad.LevelUpgrade_Text->text, "4");
    EXPECT_FALSE(pad.getComponent<bh::Collider>()->enabled());
}

TEST_F(Upgrades, StandingOnAnUpgradePadPopsItsCanvasWithTheAreasProductIcon) {
    start(2);
    Area_Upgrade_System& pad = trayPad(2);  // cooker 2 is locked, its pad hidden
    EXPECT_FALSE(pad.object().activeInHierarchy());
    Area_Upgrade_System& open = trayPad(1);
    auto& pop = *open.object().findChild("PopZone")->getComponent<AreaPopCanvasTrigger>();
    EXPECT_EQ(pop.canvas_Img->localScale.x, 0.0f);
    stepOn(open);
    // The canvas gets half a second to reach its full scale, and the same time to shrink back
    // after the player leaves.
    runFor(0.5);
    EXPECT_FLOAT_EQ(pop.canvas_Img->localScale.x, 0.0125f);
    EXPECT_TRUE(pop.ItemImg->object().activeSelf());
    EXPECT_EQ(pop.ItemImg->sprite.name, "Icon_Burger");
    away();
    runFor(0.5);
    EXPECT_EQ(pop.canvas_Img->localScale.x, 0.0f);
}
