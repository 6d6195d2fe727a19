// The boot scene as it ships: the loading bar's timing and its switch to the game scene, which
// waits for the terms and happens once, whatever the bar's values or the frame times; the
// publisher root that survives the switch; the resume handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "publisher/ads/QuilloryAdsAPI.h"
#include "publisher/boot/SceneSwitching.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"

namespace {

using bhtest::BootWorld;
// Nothing listens here: the fetch fails at once and the start-up goes on from the built-in
// configuration.
const std::string kNoServer = "https://127.0.0.1:1/AdsNetworkData.json";

// The log level is a process-wide setting, so TearDown puts it back for the tests that follow.
// googletest builds a new fixture for each test, which gives each its own data folder.
class BootScene : public ::testing::Test {
  protected:
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Off); }
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }
    QL::SceneSwitching* switcher(BootWorld& b) {
        return b.world->findFirstObjectOfType<QL::SceneSwitching>();
    }
    bhtest::TempFolder data;
};

TEST_F(BootScene, TheBarFillsItsFirstHalfThenTheGameSceneReplacesTheBootScene) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer));
    QL::SceneSwitching* s = switcher(boot);
    ASSERT_NE(s, nullptr);
    bh::UIImage* bar = s->LoadingBar.get();
    ASSERT_NE(bar, nullptr);
    float last = 0;
    // -1 stands for "not seen yet", so the loop records the first frame of each event and ignores
    // later ones.
    int requestFrame = -1, clearedFrame = -1;
    auto& progress = boot.world->system<QL::BootProgress>();
    // The limit is in simulated seconds and ends the loop if the switch does not come; half the
    // bar needs about 1.5 of them.
    while (boot.gameLoads == 0 && boot.world->time().time < 5) {
        boot.frame();
        // The switcher and the bar belong to the boot scene and go with it, so the loop must leave
        // before reading either pointer again.
        if (!boot.world->findScene("Boot")) break;
        EXPECT_GE(bar->fillAmount, last);
        EXPECT_LE(bar->fillAmount, 1.0f);
        last = bar->fillAmount;
        if (clearedFrame < 0 && !s->WaitForTidewell_API)
            clearedFrame = boot.world->time().frameCount;
        if (requestFrame < 0 && progress.gameSceneRequests > 0)
            requestFrame = boot.world->time().frameCount;
    }
    // 1.5 s of bar at 1/180 a frame: the flag clears on the frame that finds T past half, and
    // the load is asked for on the next.
    EXPECT_NEAR(clearedFrame, 91, 1);
    // Ninety steps of 1/180 make exactly one half, so T is first past it on frame 91. The
    // tolerance of one above absorbs rounding, while the gap between the flag and the request is
    // exact.
    EXPECT_EQ(requestFrame, clearedFrame + 1);
    EXPECT_GT(last, 0.5f);
    // The extra second gives a repeated load the time to show itself.
    boot.runFor(1);
    EXPECT_EQ(boot.gameLoads, 1);
    EXPECT_EQ(boot.world->findScene("Boot"), nullptr);
    EXPECT_NE(boot.world->findScene("Level_01"), nullptr);
    EXPECT_EQ(QL::toString(progress.state()), std::string("switched"));
    // The publisher root and everything under it live on.
    ASSERT_NE(boot.root(), nullptr);
    // The root has moved out of the boot scene into the persistent one, which is why replacing the
    // boot scene does not destroy it.
    EXPECT_EQ(boot.root()->object().scene(), &boot.world->persistentScene());
    EXPECT_NE(boot.controller(), nullptr);
    EXPECT_NE(AssignAdIds::Instance(), nullptr);
}

TEST_F(BootScene, NoBarValueOrFrameTimeStallsTheSwitch) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float maxFill, finishTime;
        double frameTime;
        // A value of 0 or less means that no time is checked, as in the cases whose frames take no
        // time.
        double switchBy;  // simulated seconds
        int frameLimit = 2000;
    };
    // An unusable finish time or fill limit must switch within 0.2 s, about 12 frames, and an
    // endless one falls to the 10 s deadline. Frames of no time still advance by 1 ms, so half of
    // a 3 s bar takes about 1500 of them, inside the default limit of 2000, while the deadline
    // takes about 10000 and needs its own limit.
    const Case cases[] = {
        {"no finish time", 1, 0, BootWorld::kFrame, 0.2},
        {"a negative finish time", 1, -3, BootWorld::kFrame, 0.2},
        {"a finish time that is not a number", 1, nan, BootWorld::kFrame, 0.2},
        {"an endless finish time", 1, inf, BootWorld::kFrame, 10.5},
        {"a fill limit that is not a number", nan, 3, BootWorld::kFrame, 0.2},
        {"a negative fill limit", -1, 3, BootWorld::kFrame, 0.2},
        {"frames of no time", 1, 3, 0, -1},
        // 10 s of deadline at the least step of 1 ms a frame.
        {"an endless finish time in frames of no time", 1, inf, 0, -1, 10100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootWorld boot(data);
        // The hook runs once the scene's objects exist, as it looks the switcher up, and it puts
        // the case's values in before the first tick of the loop below.
        boot.open(bhtest::BootWorld::Setup().url(kNoServer).before([&](bh::World& w) {
            auto* s = w.findFirstObjectOfType<QL::SceneSwitching>();
            s->MaxFillLimit = c.maxFill;
            s->LoadingFinishTime = c.finishTime;
        }));
        const QL::SceneSwitching* s = switcher(boot);
        int frames = 0;
        while (boot.gameLoads == 0 && frames < c.frameLimit) {
            // The world is ticked directly because the frame time is the case's own.
            boot.world->tick(c.frameTime);
            ++frames;
            // After the switch s points to a destroyed component, so the bar is read only while
            // the boot scene is still there. The test for NaN is explicit because ordered
            // comparisons with NaN are false and show nothing.
            if (boot.world->findScene("Boot")) {
                EXPECT_FALSE(std::isnan(s->LoadingBar->fillAmount));
            }
        }
        EXPECT_EQ(boot.gameLoads, 1);
        if (c.switchBy > 0) {
            EXPECT_LE(boot.world->time().time, c.switchBy);
        }
        EXPECT_LT(frames, c.frameLimit) << "switched in a bounded number of frames";
    }
}

TEST_F(BootScene, TheSwitchWaitsForTheTermsAndTheGameSceneLoadsOnce) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer).terms(false));
    // Five seconds is well past the half-way point of the bar, so the missing acceptance is what
    // holds the switch back.
    boot.runFor(5);
    EXPECT_EQ(boot.gameLoads, 0);
    EXPECT_NE(boot.world->findScene("Boot"), nullptr) << "the privacy screen is kept";
    auto& progress = boot.world->system<QL::BootProgress>();
    EXPECT_EQ(QL::toString(progress.state()), std::string("waiting for the terms"));
    EXPECT_EQ(boot.initStarts(), 1) << "the publisher start-up does not wait for the terms";

    auto* privacy = boot.world->findFirstObjectOfType<PrivacyPolicyController>();
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(privacy->Accept_Btn->press());
    boot.runFor(2);
    EXPECT_EQ(boot.gameLoads, 1);
    // Requests and loads are counted apart, so a second request would be noticed even if it led to
    // no second load.
    EXPECT_EQ(progress.gameSceneRequests, 1);
    EXPECT_NE(boot.world->findScene("Level_01"), nullptr);
}

TEST_F(BootScene, ABootSceneLoadedAgainKeepsThePublisherRootAndStartsNothingTwice) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer));
    // The start-up must have settled first; otherwise the outcomes delivered below could be taken
    // as the first one.
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    QL::Quillory* first = boot.root();
    const int attempts = boot.controller()->attempts();
    // A second outcome (a callback that failed after the first, say) changes nothing.
    const std::string live = bhtest::shown(boot.live());
    // Both kinds of late outcome are tried, a document and none at all. Neither may start the
    // initialisation again or replace the live configuration, which is compared as text.
    boot.controller()->ServerSideCallbackReceiver(bhtest::serverDocument("late", 5));
    boot.controller()->ServerSideCallbackReceiver(std::nullopt);
    EXPECT_EQ(boot.initStarts(), 1);
    EXPECT_EQ(bhtest::shown(boot.live()), live);
    // Scene 0 is the boot scene. Loading it again brings a second publisher root and configuration
    // client, which must give way to the ones that survived.
    auto again = boot.world->system<bh::SceneManager>().loadScene(0, bh::LoadMode::Single);
    ASSERT_TRUE(again.ok()) << again.error();
    boot.runFor(3);
    EXPECT_EQ(boot.root(), first);
    EXPECT_EQ(boot.world->findObjectsOfType<QL::Quillory>(true).size(), 1u);
    EXPECT_EQ(boot.world->findObjectsOfType<QL_JSON_Controller>(true).size(), 1u);
    EXPECT_EQ(boot.controller()->attempts(), attempts) << "no second fetch";
    EXPECT_EQ(boot.initStarts(), 1);
    EXPECT_EQ(boot.gameLoads, 2) << "the boot scene switches to the game scene again";
}

TEST_F(BootScene, ComingBackFromTheBackgroundAsksForAnAppOpenAdFromEachResumeHandler) {
    BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(kNoServer));
    ASSERT_TRUE(boot.runUntilSettledAndInGame());
    QuilloryAdsAPI* ads = QuilloryAdsAPI::Instance();
    // The order matters: the pause and both focus changes come first, so that the count of 0 is
    // checked before the one event that should ask, the end of the pause.
    boot.world->setApplicationPause(true);
    boot.world->setApplicationFocus(false);
    boot.world->setApplicationFocus(true);
    EXPECT_EQ(ads->appOpenRequests(), 0) << "going away and focus changes ask for nothing";
    boot.world->setApplicationPause(false);
    // One request from each of two resume handlers; adding or removing a handler changes this
    // number.
    EXPECT_EQ(ads->appOpenRequests(), 2);
}

}  // namespace
