// Bonus pads in a level: spawned 4 s into the spawner's 6 s cycle once the tutorial is complete,
// counting down on their sign, offering the coins to a player standing on them, and paying
// once for a watched ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/economy/BonusTrigger_Manager.h"
#include "game/economy/BonusTrigger_UI_Canvas.h"
#include "tests/scenario/economy/EconomyScene.h"

namespace {

// Fixture that loads a level with the tutorial pref chosen by the test and remembers the time, so
// pad times can be checked against the spawner's cycle. pad() may be null, so tests wait for it
// before calling onPad.
class BonusPads : public EconomyScene {
  protected:
    void open(int level, bool tutorialDone) {
        // Written before the level loads, so the spawner finds it when it starts.
        bh::PlayerPrefs::SetInt("Tutorial_Complete_Pref", tutorialDone ? 1 : 0);
        loadInGame(level);
        started = now();
    }
    BonusTrigger_Manager& spawner() const { return *BonusTrigger_Manager::Instance(); }
    BonusTrigger_UI_Canvas* pad() const { return spawner().pad(); }
    double now() const { return world->time().time; }
    void onPad() { player().setPosition(pad()->object().position()); }
    double started = 0;
};

TEST_F(BonusPads, TheFirstComesFourSecondsInAndNoSecondUntilItIsClaimed) {
    open(2, true);
    ASSERT_TRUE(runUntil([&] { return pad() != nullptr; }, 6));
    EXPECT_NEAR(now() - started, 4.0, 0.05);
    const bh::Vec3 at = pad()->object().position();
    bool atAPoint = false;
    for (auto& p : spawner().BonusSpwanPos) atAPoint |= (p->position() - at).length() < 1e-3f;
    EXPECT_TRUE(atAPoint);
    // Five whole cycles with the pad unclaimed: further attempts must not add a second one.
    runFor(30);
    EXPECT_EQ(spawner().spawnedCount(), 1);

    ASSERT_TRUE(spawner().claimBonus(true));
    const double claimed = now();
    ASSERT_TRUE(runUntil([&] { return pad() != nullptr; }, 7));
    // The next attempt of the running cycle: 4 or 5 s into it.
    const double into = std::fmod(now() - started, 6.0);
    // The claim comes about 34 s in, which is 4 s into a cycle. The next pad is due either at 35
    // s, giving 5, or at 40 s, giving 4.
    EXPECT_TRUE(std::abs(into - 4.0) < 0.05 || std::abs(into - 5.0) < 0.05) << into;
    EXPECT_LE(now() - claimed, 6.05);
    EXPECT_EQ(spawner().spawnedCount(), 2);
}

TEST_F(BonusPads, NoneBeforeTheTutorialIsComplete) {
    open(2, false);
    // Covers three whole cycles, so several attempts pass without a pad.
    runFor(20);
    EXPECT_EQ(spawner().spawnedCount(), 0);
    EXPECT_EQ(pad(), nullptr);
}

TEST_F(BonusPads, TheSignCountsDownThenOffersAndOnlyALiveOfferOpensOnThePad) {
    open(1, true);
    ASSERT_TRUE(runUntil([&] { return pad() != nullptr; }, 6));
    const double spawned = now();
    frame();  // the pad starts its countdown on its first frame
    // Starts with the text already shown, which also means `seen.back()` has an element to compare
    // with.
    std::vector<std::string> seen{pad()->text()};
    onPad();
    runFor(0.5);
    EXPECT_TRUE(pad()->playerOnPad());
    EXPECT_NEAR(pad()->signObject->localScale.x, BonusTrigger_UI_Canvas::kSignScale, 1e-5);
    EXPECT_FALSE(pad()->offerOpen());  // before the offer, stepping on only pops the sign
    ASSERT_TRUE(runUntil(
        [&] {
            // Keeps a text only when it changes, so the frames within one second add a single
            // entry.
            if (pad()->text() != seen.back()) seen.push_back(pad()->text());
            return pad()->IsTimeUp;
        },
        6));
    EXPECT_NEAR(now() - spawned, 4.0, 0.05);
    // Four texts of one second each, from 5 down to 2, make up the 4 s measured above; the offer
    // takes the place of \"1 Sec\".
    EXPECT_EQ(seen, (std::vector<std::string>{"Get Free Coins In 5 Sec", "Get Free Coins In 4 Sec",
                                              "Get Free Coins In 3 Sec", "Get Free Coins In 2 Sec",
                                              "Get 25 Free Coins"}));
    runFor(0.1);
    EXPECT_TRUE(pad()->offerOpen());
    away();
    runFor(0.5);
    EXPECT_FALSE(pad()->offerOpen());
    EXPECT_EQ(pad()->signObject->localScale.x, 0);
}

TEST_F(BonusPads, AWatchedAdPaysTheRewardOnceAndARefusedOrRepeatedAnswerNothing) {
    open(2, true);
    // The pad comes at 4 s and its offer 4 s later, so 10 s is enough for both.
    ASSERT_TRUE(runUntil([&] { return pad() != nullptr && pad()->IsTimeUp; }, 10));
    const int32_t before = purse().CashAmount;
    bh::Object* padObject = &pad()->object();
    bh::Ref<bh::Object> alive = padObject;
    // A refused ad must leave the pad in place, or the claim after it could not succeed.
    EXPECT_FALSE(spawner().claimBonus(false));
    EXPECT_EQ(purse().CashAmount, before);
    EXPECT_TRUE(spawner().claimBonus(true));
    EXPECT_FALSE(spawner().claimBonus(true));  // the same answer twice
    // One frame lets the removal of the pad take effect before `alive` is tested.
    frame();
    EXPECT_EQ(purse().CashAmount, before + spawner().RewardAmount);
    EXPECT_EQ(spawner().RewardAmount, BonusTrigger_UI_Canvas::kOfferAmount);
    EXPECT_EQ(spawner().claimedCount(), 1);
    EXPECT_FALSE(alive);
    EXPECT_TRUE(spawner().IsTimeToSpwan);
}

TEST_F(BonusPads, APadBeforeItsOfferPaysNothing) {
    open(2, true);
    ASSERT_TRUE(runUntil([&] { return pad() != nullptr; }, 6));
    const int32_t before = purse().CashAmount;
    // The pad has only just appeared, so its countdown is still running; the claim is turned down
    // and the pad stays.
    EXPECT_FALSE(spawner().claimBonus(true));
    EXPECT_EQ(purse().CashAmount, before);
    EXPECT_NE(pad(), nullptr);
}

TEST_F(BonusPads, ASpawnerWithoutSpawnPointsMakesNoPad) {
    bh::PlayerPrefs::SetInt("Tutorial_Complete_Pref", 1);
    openInGame(2);
    // Emptied before the first frame, so the spawner has no points from the start of its cycle.
    BonusTrigger_Manager::Instance()->ClearPosList();
    frame();
    runFor(10);
    EXPECT_EQ(spawner().spawnedCount(), 0);
}

}  // namespace
