/*
 * Opens the game and checks two things: which level the saved index loads, and how the level's
 * start plays out. The loading tests write LevelPref before opening the game, then compare the
 * loaded scene and the index left behind. The start tests step frame by frame through the truck's
 * unloading, the reveal of the real objects and the camera change. They watch the truck's and the
 * level's counters, which link the last landing to the start of the reveal.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/core/ReferenceManager.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/GatherAble_Obj.h"
#include "game/level/LevelManager.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "tests/game/GameFixture.h"

using LevelLoading = GameFixture;

// A saved index, the scenes it may load and the index expected afterwards. Several names mean that
// the level is picked at random among them.
struct IndexCase {
    int saved;
    std::set<std::string> levels;  // any of these may load
    int savedAfter;
};

TEST_F(LevelLoading, SavedIndexPicksTheLevel) {
    const IndexCase cases[] = {
        {0, {"Level_01"}, 0},
        {1, {"Level_02"}, 1},
        {2, {"Level_03"}, 2},
        {3, {"Level_04"}, 3},
        {4, {"Level_05"}, 4},
        {5, {"Level_02", "Level_03", "Level_04"}, 5},
        // A stored index outside the cycle never names a missing scene.
        {-3, {"Level_01"}, -3},
        {42, {"Level_02", "Level_03", "Level_04"}, 42},
    };
    for (const IndexCase& c : cases) {
        // Preferences outlive a run of the game, so each case clears them before it writes its own
        // index.
        bh::PlayerPrefs::DeleteAll();
        bh::PlayerPrefs::SetInt("LevelPref", c.saved);
        openGame();
        ASSERT_NE(levelScene(), nullptr) << "saved " << c.saved;
        EXPECT_TRUE(c.levels.count(levelScene()->name()))
            << "saved " << c.saved << " loaded " << levelScene()->name();
        // Loading must not correct the stored value: even -3 and 42 stay as they were.
        EXPECT_EQ(bh::PlayerPrefs::GetInt("LevelPref"), c.savedAfter);
    }
}

TEST_F(LevelLoading, RandomReplayCoversLevelsTwoToFour) {
    std::set<std::string> seen;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        // The index is written again before each opening, so each seed starts from the same saved
        // state.
        bh::PlayerPrefs::SetInt("LevelPref", 5);
        openGame(seed);
        seen.insert(levelScene()->name());
    }
    // Comparing whole sets checks that each of the three levels turned up and that Level_01 and
    // Level_05 did not.
    EXPECT_EQ(seen, (std::set<std::string>{"Level_02", "Level_03", "Level_04"}));
}

TEST_F(LevelLoading, IndexCycleWrapsAfterTheRandomReplay) {
    bh::PlayerPrefs::SetInt("LevelPref", 5);
    openGame();
    auto* loader = ostra::LevelManager::Instance();
    ASSERT_NE(loader, nullptr);
    // The step changes the saved index, here from 5 to 0; the level it leads to is checked after
    // the game is opened again.
    loader->InceraseLevel();
    EXPECT_EQ(bh::PlayerPrefs::GetInt("LevelPref"), 0);
    openGame();
    EXPECT_EQ(levelScene()->name(), "Level_01");
    // Stepping back from 0 gives 4, not 5, so going backward skips the random replay. The instance
    // is fetched anew because loader came from the earlier run.
    ostra::LevelManager::Instance()->DecreaseLevel();
    EXPECT_EQ(bh::PlayerPrefs::GetInt("LevelPref"), 4);
}

TEST_F(LevelLoading, TestingModeLoadsItsLevelAndSavesTheIndex) {
    bh::PlayerPrefs::SetInt("LevelPref", 4);
    world = std::make_unique<bh::World>(1);
    bh::Object& o = world->createObject("Loader");
    // The loader is added between beginConstruction and endConstruction so that its test settings
    // are in place when construction ends.
    world->beginConstruction();
    auto* loader = o.addComponent<ostra::LevelManager>();
    loader->isTesting = true;
    // The test ID counts from 1 and the saved index from 0: ID 3 loads Level_03 and replaces the
    // saved 4 with 2.
    loader->Testlevel_ID = 3;
    world->endConstruction(&o);
    ASSERT_NE(levelScene(), nullptr);
    EXPECT_EQ(levelScene()->name(), "Level_03");
    EXPECT_EQ(bh::PlayerPrefs::GetInt("LevelPref"), 2);
}

using LevelStartSequence = GameFixture;

TEST_F(LevelStartSequence, CopiesFlyOneAfterAnotherAndStartTheLevelOnce) {
    openGame();
    auto* truck = LevelStart_Truck_Unloading::Instance();
    auto* level = Level_Base::Instance();
    ASSERT_TRUE(truck && level);
    const int pairs = static_cast<int>(level->All_Objs_GatherAble.size());
    ASSERT_GE(pairs, 6);
    // Copy i stands for the real object i, so the two lists must have the same length.
    ASSERT_EQ(pairs, static_cast<int>(level->Actual_GatherAble_Objs.size()));

    int landedWhenStarted = -1;
    double startedAt = -1;
    // The loop runs on to 60 s after the level has started, so that a second start would still
    // show in the counter.
    while (world->time().time < 60) {
        frame();
        // Never more than one copy in the air.
        ASSERT_LE(truck->copiesSent - truck->copiesLanded, 1) << "at " << world->time().time;
        // Notes the landings at the first frame that shows a start. Starting before the last copy
        // is down would give a number below pairs.
        if (landedWhenStarted < 0 && level->startSequencesCount > 0) {
            landedWhenStarted = truck->copiesLanded;
            startedAt = world->time().time;
        }
    }
    EXPECT_EQ(landedWhenStarted, pairs);
    EXPECT_EQ(truck->copiesSent, pairs);
    EXPECT_EQ(level->startSequencesCount, 1);
    EXPECT_GT(startedAt, 4.0);  // after the 4 s drive in
}

TEST_F(LevelStartSequence, RevealPopsRealObjectsOneAtATimeThenSwitchesCamera) {
    openGame();
    auto* level = Level_Base::Instance();
    auto* refs = ReferenceManager::Instance();
    ASSERT_TRUE(level && refs);
    ASSERT_TRUE(runUntil([&] { return level->startSequencesCount > 0; }, 60));
    // The zero point for the camera check is the first frame in which the start is seen, the
    // moment the last copy has landed.
    const double t0 = world->time().time;
    EXPECT_TRUE(refs->StartCam->activeSelf());
    EXPECT_FALSE(refs->MainCam->activeSelf());

    std::vector<bh::Object*> reals;
    for (auto& r : level->Actual_GatherAble_Objs) reals.push_back(&r->object());
    std::vector<size_t> order;
    double cameraAt = -1;
    // Eight seconds cover the camera change at 4 s and leave time for the reveal to finish.
    while (world->time().time < t0 + 8) {
        frame();
        int growing = 0;
        for (size_t i = 0; i < reals.size(); ++i) {
            bool shown = reals[i]->activeSelf();
            // An index is noted the first time its object is seen active, so order holds each
            // object once, in order of appearance.
            if (shown && std::find(order.begin(), order.end(), i) == order.end())
                order.push_back(i);
            // An active object below full size counts as still popping; 0.999 absorbs rounding at
            // the end of the growth.
            if (shown && reals[i]->localScale.x < 0.999f) ++growing;
        }
        ASSERT_LE(growing, 1) << "two objects popping at once at " << world->time().time;
        if (cameraAt < 0 && refs->MainCam->activeSelf()) cameraAt = world->time().time;
    }
    // Revealed in list order, each grown to full size.
    ASSERT_EQ(order.size(), reals.size());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
    for (auto* r : reals) EXPECT_FLOAT_EQ(r->localScale.x, 1.0f);
    // The copies are gone, the gameplay camera took over 4 s after the last landing.
    for (auto& c : level->All_Objs_GatherAble) EXPECT_FALSE(c->object().activeSelf());
    // Both times are read once per frame, so the difference may be off by a frame or so.
    EXPECT_NEAR(cameraAt - t0, 4.0, 1.5 * kFrame);
    EXPECT_FALSE(refs->StartCam->activeSelf());
}

TEST_F(LevelStartSequence, GiftStackOnlyWhileTheFlagIsSet) {
    openGame();
    auto* level = Level_Base::Instance();
    runFor(0.1);
    // A level opened on fresh preferences reads the flag as 1, and handing out the stack does not
    // clear it within this time.
    EXPECT_EQ(bh::PlayerPrefs::GetInt("Start_Gift_Coin"), 1);
    ASSERT_TRUE(level->giftCoinStack);
    EXPECT_NEAR(
        bh::distance(level->giftCoinStack->position(), level->LevelStart_CoinPos->position()), 0.0f,
        1e-4f);

    // With the flag at 0 no stack may appear, and opening the game must not set it back to 1.
    bh::PlayerPrefs::SetInt("Start_Gift_Coin", 0);
    openGame();
    runFor(0.1);
    EXPECT_FALSE(Level_Base::Instance()->giftCoinStack);
    EXPECT_EQ(bh::PlayerPrefs::GetInt("Start_Gift_Coin"), 0);
}

TEST_F(LevelStartSequence, RevealGoesOnWhenAPoppingObjectIsDestroyed) {
    openGame();
    auto* level = Level_Base::Instance();
    ASSERT_TRUE(runUntil([&] { return level->startSequencesCount > 0; }, 60));
    bh::Object& first = level->Actual_GatherAble_Objs.front()->object();
    // Waiting only until the object becomes active catches it at the start of its pop, before the
    // tween can finish.
    ASSERT_TRUE(runUntil([&] { return first.activeSelf(); }, 5));
    world->destroy(first);  // its pop tween now stops without completing
    runFor(3);
    // The last object stands for the whole chain: it reaches full size only if the reveal went on
    // past the destroyed one. The reference first must not be used any more.
    bh::Object& last = level->Actual_GatherAble_Objs.back()->object();
    EXPECT_TRUE(last.activeSelf());
    EXPECT_FLOAT_EQ(last.localScale.x, 1.0f);
    EXPECT_TRUE(level->IsActivated);
}

TEST_F(LevelStartSequence, CopiesJumpAtOneSpeedSoFartherOnesTakeLonger) {
    openGame();
    auto* truck = LevelStart_Truck_Unloading::Instance();
    auto* level = Level_Base::Instance();
    auto* refs = ReferenceManager::Instance();
    ASSERT_TRUE(truck && level && refs);
    // A flight should last its distance divided by this speed: at 6 units a second, 12 units would
    // take 2 s.
    const double speed = refs->TruckUnloadingSpeed * 1.2;
    std::vector<double> sent, landed, distances;
    int seenSent = 0, seenLanded = 0;
    while (level->startSequencesCount == 0 && world->time().time < 60) {
        if (truck->copiesSent > seenSent) {
            // The copy just left the placement point for the real object of the same index.
            size_t i = static_cast<size_t>(seenSent);
            // Measured in the pass that first sees the copy sent, so distances, sent and landed
            // share the same index.
            distances.push_back(
                bh::distance(truck->Placement_Pos->position(),
                             level->Actual_GatherAble_Objs[i]->object().position()));
            sent.push_back(world->time().time);
            seenSent = truck->copiesSent;
        }
        if (truck->copiesLanded > seenLanded) {
            landed.push_back(world->time().time);
            seenLanded = truck->copiesLanded;
        }
        frame();
    }
    // Times are paired by index below, so each copy sent needs its own recorded landing.
    ASSERT_EQ(sent.size(), landed.size());
    ASSERT_GE(sent.size(), 6u);
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_NEAR(landed[i] - sent[i], distances[i] / speed, 2 * kFrame) << "copy " << i;
}
