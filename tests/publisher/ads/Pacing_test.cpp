// The ad pacing components and the ad panels: inactivity ads with the joystick held, taps and
// keys; the idle-then-touch rule; the repeating countdown; the loading panel; the rewarded offer
// and the placeholder ad, each answering once.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/UIText.h"
#include "publisher/ads/Ads_withDelay.h"
#include "publisher/ads/InActiveAdManager.h"
#include "publisher/ads/QL_DummyRewardedUIAdPanel.h"
#include "publisher/ads/QL_RewardedAdPanel.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace {

using bhtest::AdsFixture;

// Time and input are driven by hand here: a test sets the joystick, a key or a tap, runs frames,
// and reads how often a component has asked for an ad. That number differs from the ads shown,
// because the facade may skip a request that comes too soon after the last ad. Input state is
// static and stays as set until changed, so it is reset between table cases and at the end of a
// test. Panels and offers are checked through callbacks that count or record the answers.
class Pacing : public AdsFixture {
  public:
    // Releases held keys and the joystick, which would otherwise leak into the next test, then
    // hands over to the base, which destroys the world and restores the log.
    void TearDown() override {
        bh::Input::reset();
        AdsFixture::TearDown();
    }
    /// Frames until `seconds` of unscaled time have passed.
    void runReal(double seconds) {
        // Needed where timeScale is 0: scaled time then stands still and runFor() would not
        // return. The tiny 1e-9 absorbs rounding in the sum of frame times.
        double end = world->time().unscaledTime + seconds - 1e-9;
        while (world->time().unscaledTime < end) frame();
    }
    /// A tap: a touch that starts and ends at once.
    void tap() {
        // The frame that follows lets the components see the touch before the caller goes on.
        bh::Input::pointerPressed({500, 500});
        frame();
    }
};

// Idle for 100 s with a limit of 30 s gives requests at roughly 30, 60 and 90 s, so three. Taps 20
// s apart restart the count before it reaches 30.
TEST_F(Pacing, InactivityAdsComeOnlyWhenThePlayerDoesNothing) {
    struct Case {
        const char* name;
        bool useInactive;
        int seconds;                                  ///< ShowAdAfterInactive
        std::function<void(Pacing&, double)> player;  ///< called every frame with the time
        int minRequests, maxRequests;                 ///< over 100 s
    };
    const Case cases[] = {
        {"idle", true, 30, [](Pacing&, double) {}, 3, 3},
        {"idle, inactivity ads off", false, 30, [](Pacing&, double) {}, 0, 0},
        {"joystick held", true, 30, [](Pacing&, double) { bh::Input::setJoystick(0.6f, 0.2f); }, 0,
         0},
        {"a key held", true, 30, [](Pacing&, double) { bh::Input::setKey(bh::Key::Space, true); },
         0, 0},
        {"a tap every 20 s", true, 30,
         [](Pacing& p, double t) {
             // The remainder is below one frame's length once per 20 s, so this gives a single tap
             // per period and not a burst.
             if (std::fmod(t, 20.0) < 1.0 / 60.0) p.tap();
         },
         0, 0},
        {"a time of 0 s counts as 1 s", true, 0, [](Pacing&, double) {}, 90, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key and joystick cases leave their input held, and the case after them would
        // otherwise count as active play.
        bh::Input::reset();
        open([&](AdsNetworkData& d) {
            d.UseInactiveAds = c.useInactive;
            d.ShowAdAfterInactive = c.seconds;
        });
        start();
        const double t0 = world->time().time;
        while (world->time().time - t0 < 100) {
            c.player(*this, world->time().time - t0);
            frame();
        }
        EXPECT_GE(inactivity->requests(), c.minRequests);
        EXPECT_LE(inactivity->requests(), c.maxRequests);
    }
}

// The idle limit of 10 s runs out within these 12 s, while the interstitial that went up at about
// 2 s still blocks others for 30 s. The idle request is therefore counted and reported but shows
// nothing.
TEST_F(Pacing, AnIdleRequestSoonAfterAnotherAdIsSkippedAndReported) {
    open([](AdsNetworkData& d) {
        d.UseInactiveAds = true;
        d.ShowAdAfterInactive = 10;
    });
    start();
    api->ShowInterstitialAd();
    runFor(12);
    EXPECT_EQ(inactivity->requests(), 1);
    EXPECT_EQ(count("Ads:inter:requested_skip_min_time_limit"), 1);
    EXPECT_EQ(displays(sdk::AdFormat::Interstitial), 1);
}

// Two stages: enough idle time arms CanShowAd, and the next touch makes the request and disarms
// it.
TEST_F(Pacing, TheIdleThenTouchRuleAsksAtTheNextTouchAndNotWhileTheJoystickIsHeld) {
    open([](AdsNetworkData& d) { d.ShowAdAfterInactive = 10; });
    start();
    auto* idle = world->createObject("Idle").addComponent<InActiveAdManager>();
    // Steering for 30 s never arms it.
    bh::Input::setJoystick(0, 1);
    runFor(30);
    EXPECT_FALSE(idle->CanShowAd);
    bh::Input::setJoystick(0, 0);
    runFor(9);
    tap();  // a tap before the time resets it
    runFor(9);
    // Eighteen seconds have passed since the joystick was let go but just 9 since the tap, so it
    // is not armed yet. The next 1.5 s bring the idle time to 10.5 s, past the limit of 10.
    EXPECT_FALSE(idle->CanShowAd);
    runFor(1.5);
    EXPECT_TRUE(idle->CanShowAd);
    EXPECT_EQ(idle->requests(), 0);
    runFor(20);
    EXPECT_EQ(idle->requests(), 0) << "nothing until the player comes back";
    tap();
    EXPECT_EQ(idle->requests(), 1);
    EXPECT_FALSE(idle->CanShowAd);
    // Time for the 2-second loading panel, after which the interstitial is on screen.
    runFor(3);
    EXPECT_EQ(displays(sdk::AdFormat::Interstitial), 1);
}

TEST_F(Pacing, TheCountdownAsksOncePerCycleAfterTheTutorialAndRestartsOnRequest) {
    open();
    start();
    bh::Object& badge = world->createObject("Badge");
    bh::Object& root = world->createObject("AdTimer");
    bh::Object& label = world->createObject("Label", &root);
    auto* text = label.addComponent<bh::UIText>();
    auto* timer = root.addComponent<Ads_withDelay>();
    timer->_IntructionText = text;
    // Label and badge are wired before the first frame, so they are in place when the countdown
    // first ticks.
    timer->TimerAdImg = &badge;
    frame();
    runFor(13);
    EXPECT_EQ(timer->requests(), 0) << "unseen and silent before the tutorial";
    EXPECT_FALSE(badge.activeSelf());
    bh::PlayerPrefs::SetInt("Tutorial_Complete_Pref", 1);
    runFor(6);
    EXPECT_EQ(timer->requests(), 1);
    EXPECT_TRUE(root.activeSelf()) << "the next cycle runs";
    runFor(2.5);
    EXPECT_EQ(text->text, "Ad in 2");
    EXPECT_TRUE(badge.activeSelf());
    timer->Show_Ad_In_Few_Seconds();
    EXPECT_EQ(text->text, "Ad in 5") << "from the full length again";
    // The interrupted cycle already stood at 2 and would have asked within this time. That the
    // count stays at 1 proves the restart; the request follows in the next second.
    runFor(5.5);
    EXPECT_EQ(timer->requests(), 1);
    runFor(1);
    EXPECT_EQ(timer->requests(), 2);
}

// The two shows overlap and keep their own clocks: the one asked for at 0 s runs at 2 s, the one
// asked for at 1 s runs at 3 s. The panel closes when the last has run.
TEST_F(Pacing, TheLoadingPanelStaysUpTwoRealSecondsForEachShowAndNeverDropsOne) {
    open();
    bh::Object& o = world->createObject("AdLoadingPanel");
    auto* panel = o.addComponent<UI_AdLoadingPanel>();
    panel->Initialize();
    EXPECT_FALSE(o.activeSelf());
    int shows = 0;
    world->time().timeScale = 0;  // a paused game does not hold the panel
    panel->SetForInterstitial([&] { ++shows; });
    EXPECT_TRUE(o.activeSelf());
    runReal(1);
    panel->SetForRewarded([&] { ++shows; });
    runReal(1.05);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(o.activeSelf());
    runReal(1.05);
    EXPECT_EQ(shows, 2);
    EXPECT_FALSE(o.activeSelf());
    // Hidden by someone else while a show waits: the show goes on at once.
    panel->SetForRewarded([&] { ++shows; });
    o.setActive(false);
    // Checked without a frame in between: hiding the panel runs the waiting show inside setActive
    // itself, so its request cannot get lost.
    EXPECT_EQ(shows, 3);
}

// The ad is closed early, so the offer answers no and prompts once. Its buttons then find no open
// request, and pressing them adds no answer.
TEST_F(Pacing, TheRewardedOfferAnswersOnceAndItsYesButtonGrantsNothingWithoutAnAd) {
    open({}, {"answer rewarded closed"});
    start();
    bh::Object& offer = world->createObject("Offer");
    auto* panel = world->createObject("Panel").addComponent<QL_RewardedAdPanel>();
    panel->DummyRewardedPanel = &offer;
    frame();
    int calls = 0, yes = 0;
    panel->ShowDummy_AdPanel([&](bool ok) {
        ++calls;
        yes += ok;
    });
    runFor(9);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_EQ(panel->prompts(), 1) << "Reward Not Avalible";
    panel->WatchedCompleteAd();
    panel->CancleAd();
    EXPECT_EQ(calls, 1) << "the answered request is not answered again";
    // A request that is cancelled before the ad's answer: one "no", and the ad's answer later
    // reaches no one.
    ASSERT_EQ(sdk().applyRule("answer rewarded watched"), "");
    panel->ShowDummy_AdPanel([&](bool ok) {
        ++calls;
        yes += ok;
    });
    panel->CancleAd();
    // Gives the ad time to finish with a "watched" result, which must not turn the cancelled
    // request into a yes.
    runFor(9);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(yes, 0);
}

// The vector keeps the order of answers: the refused second request comes first, then the yes of
// the first request when its 10-second count ends.
TEST_F(Pacing, ThePlaceholderAdAnswersYesAtItsEndAndACloseAfterThatAnswersNoOne) {
    open();
    bh::Object& o = world->createObject("Placeholder");
    auto* text = world->createObject("Count", &o).addComponent<bh::UIText>();
    auto* ad = o.addComponent<QL_DummyRewardedUIAdPanel>();
    ad->CountDownText = text;
    std::vector<bool> answers;
    ad->ShowR_Ad([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(text->text, "10");
    ad->ShowR_Ad([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a second request while one runs";
    runFor(10.1);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_FALSE(o.activeSelf());
    ad->CloseAd();
    EXPECT_EQ(answers.size(), 2u);
    ad->ShowR_Ad([&](bool ok) { answers.push_back(ok); });
    runFor(3);
    ad->CloseAd();
    // Runs past the moment at which the count would have ended, to show that a closed ad does not
    // add a late yes to its no.
    runFor(10);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
}

}  // namespace
