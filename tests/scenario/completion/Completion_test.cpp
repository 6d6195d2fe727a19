// The end of a level through the real game scene: the completion pad completes once, the
// celebration's steps, the walk out with its time limit, the packing one object at a time, the
// remaining price across a restart, and the finished level's progress files.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/HingeJoint.h"
#include "engine/render/ParticleBurst.h"
#include "game/level/FileHandler.h"
#include "game/level/GatherAble_ActualObjs.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "tests/scenario/completion/CompletionScene.h"

using Completion = CompletionScene;

// Covers both the frame in which the doors open and the time after it, because each effect of the
// completion must happen once and not be repeated by later coins.
TEST_F(Completion, TheLastCoinOpensTheDoorsOnceWithConfettiTheNextIndexAndTheGift) {
    start(1);
    // Cleared first, so that the 1 read after the completion must have been written by it.
    bh::PlayerPrefs::SetInt("Start_Gift_Coin", 0);
    ASSERT_EQ(levelPref(), 0);
    complete();
    // At the frame the doors open: confetti, the next index, the gift, the panel, the pad gone.
    EXPECT_TRUE(party().confeti[0]->isPlaying());
    EXPECT_TRUE(party().confeti[1]->isPlaying());
    // The saved index is zero-based: start(1) stored 0, and it moves to 1 as the doors open, well
    // before the pop-up.
    EXPECT_EQ(levelPref(), 1);
    EXPECT_EQ(bh::PlayerPrefs::GetInt("Start_Gift_Coin"), 1);
    EXPECT_TRUE(UI_Handler::Instance()->Level_Complete->object().activeSelf());
    EXPECT_FALSE(pad().object().activeSelf());
    EXPECT_FALSE(UI_Handler::Instance()->GamePlay->object().activeSelf());
    EXPECT_EQ(QuilloryAdsAPI::Instance()->interstitialRequests(), 1);
    // This reference turns false once the lock is destroyed, so it can be tested after the object
    // is gone. A plain pointer would dangle.
    bh::Ref<bh::Object> lock = party().Lock;
    frame();
    ASSERT_TRUE(lock);
    std::vector<bh::HingeJoint*> hinges;
    lock->getComponentsInChildren(hinges, true);
    EXPECT_TRUE(hinges.empty()) << "the hinges break, the lock falls";
    runFor(0.5);
    // Euler angles may come back in another turn, so both doors are brought into one range before
    // comparing: 240 becomes -120, and -240 becomes 120.
    auto yaw = [](const bh::Object& o) {  // degrees in (-180, 180]
        float y = std::fmod(o.localEulerAngles().y, 360.0f);
        return y > 180 ? y - 360 : (y <= -180 ? y + 360 : y);
    };
    EXPECT_NEAR(yaw(*party().LeftDoor), -120, 0.5);
    EXPECT_NEAR(yaw(*party().RightDoor), 120, 0.5);
    // With the single frame and the 0.5 s above, this makes a little over 1.6 s since the doors
    // opened, just past the lock's 1.5 s.
    runFor(1.1);
    EXPECT_FALSE(lock) << "the lock is gone 1.5 s after it broke";

    // Coins still in the air land, a late landing and stepping on again change nothing.
    runFor(3);
    // Calls the landing handler by hand after the completion. If it completed the level again, the
    // index would move to 2 and a second interstitial would be requested.
    pad().WhenCashDelived(0);
    EXPECT_EQ(levelPref(), 1);
    ASSERT_TRUE(runUntil([&] { return popUp().shownCount > 0; }, 90));
    // The wait above ends at the first showing, so these extra seconds are what would reveal a
    // second one.
    runFor(5);
    EXPECT_EQ(popUp().shownCount, 1);
    EXPECT_EQ(packing().counter, static_cast<int>(level().Actual_GatherAble_Objs.size()));
    EXPECT_EQ(levelPref(), 1);
    EXPECT_EQ(QuilloryAdsAPI::Instance()->interstitialRequests(), 1);
}

TEST_F(Completion, ThePackingSendsOneObjectAtATimeInUnloadingOrderAndShakesForEach) {
    start(2);
    const int objects = static_cast<int>(level().Actual_GatherAble_Objs.size());
    // Fixes the size of the level's list, so the per-object checks below cannot pass on an empty
    // or shortened one.
    ASSERT_EQ(objects, 12);
    complete();
    ASSERT_TRUE(runUntil([&] { return packing().started(); }, 40));
    int seenSent = 0;
    // State is checked after every frame, since a second object in flight might last only a few
    // frames. The counter rises when an object is sent and landed when it arrives, so their
    // difference is the number in the air.
    while (!packing().popUpOpened) {
        // The limit is on the world clock, which was already running before the packing began, so
        // it also includes the level start and the walk out.
        ASSERT_LT(world->time().time, 400) << "the packing hangs";
        frame();
        LevelComplete_TruckPacking& p = packing();
        ASSERT_GE(p.counter, p.landed);
        ASSERT_LE(p.counter - p.landed, 1) << "one object in flight at a time";
        ASSERT_EQ(p.shakes, p.landed);
        // The restaurant empties in list order: the first `counter` real objects are gone.
        for (int i = 0; i < objects; ++i)
            ASSERT_EQ(level().Actual_GatherAble_Objs[i]->object().activeSelf(), i >= p.counter)
                << "object " << i << " with " << p.counter << " sent";
        // The counter may stay the same between frames but may rise only by one. With 3 sent,
        // objects 0 to 2 are hidden and 3 to 11 still stand.
        if (p.counter > seenSent) {
            ASSERT_EQ(p.counter, seenSent + 1);
            seenSent = p.counter;
        }
        ASSERT_EQ(popUp().shownCount, p.popUpOpened ? 1 : 0);
    }
    EXPECT_EQ(packing().landed, objects) << "the pop-up opens when the last one has landed";
    // Time for a late shake or a second pop-up to appear after the last landing.
    runFor(3);
    EXPECT_EQ(packing().shakes, objects);
    EXPECT_EQ(popUp().shownCount, 1);
}

TEST_F(Completion, APlayerWhoCannotReachTheExitIsPlacedThereAndThePackingStarts) {
    start(1);
    // An exit point off every walkable floor.
    party().last_Target->setPosition(bh::Vec3{300, 0, 300});
    complete();
    // One second into the walk the packing must still be waiting. Otherwise the start checked
    // below would prove nothing about the time limit.
    runFor(LevelComplete_Celebration::kWalkDelay + 1);
    EXPECT_FALSE(packing().started());
    ASSERT_TRUE(
        runUntil([&] { return packing().started(); }, LevelComplete_Celebration::kWalkLimit + 1));
    EXPECT_TRUE(party().walkTimedOut());
    // The player cannot have walked to this point, so being within half a unit of it shows that
    // the time limit placed them there.
    bh::Vec3 d = player().position() - bh::Vec3{300, 0, 300};
    EXPECT_LT(d.length(), 0.5f);
    ASSERT_TRUE(runUntil([&] { return popUp().shownCount == 1; }, 90));
}

TEST_F(Completion, TheRemainingPriceSurvivesARestartAndGoesWithTheCompletion) {
    start(2);
    // Keys use the zero-based index, so level 2 is stored under 1.
    const std::string key = LevelComplete_System::remainingCostKey(1);
    EXPECT_FALSE(bh::PlayerPrefs::HasKey(key));
    // Level 2's price is 180: 60 of it paid, the rest left.
    const int price = level().LevelCompleteCost;
    ASSERT_EQ(price, 180);
    // Less than the price, so the wallet runs dry before the level can complete.
    giveCash(60);
    standOnPad();
    // Both conditions are needed: the wallet can be empty while the last coins are still flying,
    // and the remaining cost is only compared once they have landed.
    ASSERT_TRUE(
        runUntil([&] { return wallet().CashAmount == 0 && pad().coinsInFlight() == 0; }, 30));
    away();
    EXPECT_EQ(pad().CurrentCost, price - 60);
    EXPECT_EQ(bh::PlayerPrefs::GetInt(key), price - 60);

    // Opens the scene anew with the stored preferences kept. The remaining 120 must now come from
    // the saved key, as the level's own price is 180.
    start(2);
    EXPECT_EQ(pad().CurrentCost, price - 60) << "a restart asks only for what is left";
    EXPECT_EQ(level().LevelCompleteCost, price - 60);
    EXPECT_FALSE(party().doorsOpened());
    // The level cost is now 120, so this hands out 2 * 120 + 100 = 340, more than enough for the
    // rest.
    complete();
    EXPECT_FALSE(bh::PlayerPrefs::HasKey(key)) << "the next round of this index asks in full";
}

TEST_F(Completion, SavesAfterTheDoorsOpenGoToTheFinishedLevelsFilesAndARestartPlaysTheNext) {
    start(1);
    LevelDataHolder_ForDatabase& holder = *LevelDataHolder_ForDatabase::Instance();
    complete();
    // The current ID already points at the next level while the finished one is still on screen. A
    // save that built its file name from this ID would write into level index 1.
    ASSERT_EQ(ostra::LevelManager::currentlevel_ID, 1);
    // A change saved during the walk out: it belongs to level 1, index 0.
    UnlockedParameters_Base& area = *holder.unlockedParameters_Bases_of_Level.front();
    // A changed cost gives the save a value that can be recognised in the file text.
    area.Area_Unlock_Cost += 1;
    holder.Save_UnlockPrems();
    ASSERT_TRUE(runUntil([&] { return popUp().shownCount == 1; }, 90));
    std::string text;
    EXPECT_EQ(FileHandler::ReadFile("AreaStatusFile_Unlock_1.json", text),
              FileHandler::ReadStatus::Missing)
        << "the next level's files are untouched";
    ASSERT_EQ(FileHandler::ReadFile("AreaStatusFile_Unlock_0.json", text),
              FileHandler::ReadStatus::Ok);
    // Matches the raw text with no space after the colon, so a change in how the JSON is formatted
    // also fails here.
    EXPECT_NE(text.find("\"Area_Unlock_Cost\":" + std::to_string(area.Area_Unlock_Cost)),
              std::string::npos)
        << text;

    // Quitting before the pop-up is left: the next start plays the next level with its gift.
    openGame(2);
    // The argument of openGame is the random seed, not a level. Level_02 comes from the saved
    // index, which the completion moved to 1.
    ASSERT_TRUE(runUntil([&] { return Level_Base::Instance() != nullptr; }, 5));
    frame();
    EXPECT_EQ(levelScene()->name(), "Level_02");
    EXPECT_TRUE(level().giftCoinStack);
}

TEST_F(Completion, AnAreaThatOpensAndACoinStackPlayTheirConfettiThreeMetresAbove) {
    start(1);
    LevelComplete_Celebration& c = party();
    giveCash(100);
    bh::Object* found = world->findByPath("Level_01/Level/Pads/TablePad_1");
    ASSERT_NE(found, nullptr);
    bh::Object& pad = *found;
    player().setPosition(pad.position());
    ASSERT_TRUE(runUntil([&] { return c.ConfetiExplosion_Unlock->isPlaying(); }, 10));
    // A looser bound on the world height, while the coin stack below is measured exactly against
    // its pad.
    EXPECT_GT(c.ConfetiExplosion_Unlock->object().position().y, 2.9f);
    c.ShowConfetiRain_WithCoinStack(pad);
    EXPECT_TRUE(c.ConfetiRain->isPlaying());
    EXPECT_NEAR((c.ConfetiRain->object().position() - pad.position()).y, 3.0f, 1e-4f);
}

TEST_F(Completion, FewerCopiesThanRealObjectsStillOpenThePopUpAfterTheLastCopy) {
    start(1);
    // Leaves one copy fewer than there are real objects. The packing has to finish on the number
    // of copies, since waiting for the full list would never open the pop-up.
    level().All_Objs_GatherAble.pop_back();
    complete();
    ASSERT_TRUE(runUntil([&] { return popUp().shownCount == 1; }, 90)) << "not left at the truck";
    EXPECT_EQ(packing().counter, static_cast<int>(level().All_Objs_GatherAble.size()));
}
