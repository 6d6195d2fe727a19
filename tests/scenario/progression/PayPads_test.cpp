// The unlock pads on the real levels: the accelerating cadence of payments, leaving and coming
// back, and the last coin opening the area once.
#include "engine/physics/CapsuleCollider.h"
#include "tests/scenario/progression/ProgressionScene.h"

using PayPads = ProgressionScene;

TEST_F(PayPads, FirstAfterCoinTimerThenTheAdjustValueThenOneHundredthShorterDownToEveryStep) {
    startPricedLevel2();
    ReferenceManager& refs = *ReferenceManager::Instance();
    refs.Coin_timer = 0.3f;
    refs.Coin_timerAdjustVal = 0.1f;
    NewUnlockSystem& pad = cookerPad(2);  // 120: steps of 40, then of 1 below 101
    pad.OnTriggerExit(playerCollider());  // reloads its timers from the new values
    setCash(10000);
    std::vector<double> t = chargeTimes(pad, 3.0);
    ASSERT_GE(t.size(), 16u);
    const double on = t.front();
    t.erase(t.begin());
    const double step = world->time().fixedDeltaTime;
    // Interval i: 0.3, 0.1, 0.09, ..., 0.01, then one physics step each.
    std::vector<double> want{0.3};
    for (int i = 0; i < 10; ++i) want.push_back(0.1 - 0.01 * i);
    while (want.size() < t.size()) want.push_back(0);
    double last = on;
    for (size_t i = 0; i < t.size(); ++i) {
        double interval = t[i] - last;
        EXPECT_NEAR(interval, std::max(want[i], step), step + 1e-6) << "payment " << i;
        last = t[i];
    }
    EXPECT_EQ(purse().CashAmount, 10000 - (120 - pad.CurrentCost));
}

TEST_F(PayPads, SteppingOffStopsAndKeepsWhatWasPaidAndComingBackStartsOverTheCadence) {
    startPricedLevel2();
    NewUnlockSystem& pad = cookerPad(2);
    UnlockedParameters_Cooker& area = cooker(2);
    setCash(10000);
    ASSERT_TRUE(payUntil(
        pad, [&] { return pad.CurrentCost <= 40; }, 5));
    runFor(1);  // the player is off; the coins land
    const int left = pad.CurrentCost;
    runFor(1);
    EXPECT_EQ(pad.CurrentCost, left) << "nothing is charged off the pad";
    EXPECT_EQ(area.Area_Unlock_Cost, left);
    EXPECT_EQ(pad.CurrentCost, left);
    EXPECT_EQ(purse().CashAmount, 10000 - (120 - left));
    EXPECT_EQ(area.AreaStatus, Status::Locked);
    EXPECT_EQ(pad.coinsInFlight(), 0);
    ReferenceManager& refs = *ReferenceManager::Instance();
    EXPECT_FLOAT_EQ(pad.timerStartVal, refs.Coin_timer);
    // Back on: the first payment again only after Coin_timer, from the price left.
    std::vector<double> t = chargeTimes(pad, refs.Coin_timer + 0.05);
    ASSERT_GE(t.size(), 2u);
    EXPECT_NEAR(t[1] - t[0], refs.Coin_timer, world->time().fixedDeltaTime + 1e-6);
    EXPECT_EQ(pad.CurrentCost, left - static_cast<int>(t.size() - 1));
}

TEST_F(PayPads, NoCashChargesNothingAndPaymentGoesOnWhenCashArrives) {
    startPricedLevel2();
    NewUnlockSystem& pad = cookerPad(2);
    setCash(0);
    stepOn(pad);
    runFor(1);
    EXPECT_EQ(pad.CurrentCost, 120);
    EXPECT_EQ(pad.coinsInFlight(), 0);
    setCash(30);  // below a step of 40: steps of 1 until it is gone
    runFor(2);
    EXPECT_EQ(purse().CashAmount, 0);
    EXPECT_EQ(pad.CurrentCost, 90);
    runFor(1);
    EXPECT_EQ(cooker(2).Area_Unlock_Cost, 90);
}

TEST_F(PayPads, TheLastCoinOpensTheAreaOnceAndTheRemainingPriceIsSavedWhenCharged) {
    startPricedLevel2();
    NewUnlockSystem& pad = tablePad(2);  // 80
    Table_Base& t = *table(2);
    UnlockedParameters_Table& area = at<UnlockedParameters_Table>("Furniture/Table_2/DiningTable");
    EXPECT_FALSE(t.object().activeSelf());
    setCash(1000);
    stepOn(pad);
    ASSERT_TRUE(runUntil([&] { return pad.CurrentCost == 0; }, 10));
    // Charged in full with coins still flying: the file already holds the price as paid.
    EXPECT_GT(pad.coinsInFlight(), 0);
    LevelDataHolder_ForDatabase& holder = *LevelDataHolder_ForDatabase::Instance();
    EXPECT_NE(
        holder.fileText(LevelDataHolder_ForDatabase::Kind::Unlock).find("\"Area_Unlock_Cost\":0,"),
        std::string::npos);
    ASSERT_TRUE(runUntil([&] { return pad.coinsInFlight() == 0; }, 2));
    EXPECT_EQ(area.AreaStatus, Status::Unlocked);
    EXPECT_TRUE(area.IsPrimaryUnlocked);
    EXPECT_TRUE(t.object().activeSelf());
    EXPECT_FALSE(pad.object().activeSelf());
    runFor(3);
    EXPECT_EQ(t.groupsCalled(), 1) << "the table opened, and called its first group, once";
    EXPECT_EQ(purse().CashAmount, 1000 - 80);
}

TEST_F(PayPads, OnlyThePlayerPaysAndALockedAreaWithoutPriceNeverOpensThroughItsPad) {
    startPricedLevel2();
    NewUnlockSystem& pad = cookerPad(2);
    setCash(1000);
    // A customer or waiter on the pad pays nothing.
    bh::Object& other = world->createObject("Walker", &levelRoot()->object());
    other.tag = "Customer";
    auto* c = other.addComponent<bh::CapsuleCollider>();
    pad.OnTriggerEnter(*c);
    runFor(1);
    EXPECT_EQ(pad.CurrentCost, 120);
    cooker(2).Area_Unlock_Cost = 0;
    pad.Initilize();
    stepOn(pad);
    runFor(1);
    EXPECT_EQ(pad.coinsInFlight(), 0);
    EXPECT_EQ(cooker(2).AreaStatus, Status::Locked);
    EXPECT_EQ(purse().CashAmount, 1000);
}
