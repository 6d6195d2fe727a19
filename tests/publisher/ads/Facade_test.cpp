// The ads facade's placement rules on the mediation stand-in: the start-up sequence's waits, the
// minimum time between full-screen ads, the execution-order passes, the ping threshold, the
// app-open fallback, and one answer for every rewarded request.
#include <gtest/gtest.h>

#include "tests/publisher/ads/AdsFixture.h"

namespace {

using bhtest::AdsFixture;
using sdk::AdFormat;

class Facade : public AdsFixture {};

// Watches the sequence from outside: the frame loop notes the first moment at which startupStep()
// has passed the SDK step and the first at which the idle ads are switched on. A memory figure of
// 0 keeps the SDK down just as the switched-off configuration does, yet the later steps still run
// and the server signal is still raised.
TEST_F(Facade, TheStartUpSequenceStartsTheSdkThenTheBannerAtFourSecondsAndTheIdleAdsAtFive) {
    struct Case {
        const char* name;
        int memoryKb;
        bool appLovin;
        bool sdkStarts;
    };
    const Case cases[] = {
        {"enough memory", 4'000'000, true, true},
        {"memory report unreadable", 0, true, false},
        {"AppLovin off", 4'000'000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdsSignals::memoryOverride = c.memoryKb;
        open([&](AdsNetworkData& d) { d.appLovinSettings.IsAppLovinAdsEnable = c.appLovin; });
        int serverDone = 0;
        // The handler captures a variable of this loop pass by reference, while the signal is
        // static and outlives the pass. The Remove at the end is therefore required: without it
        // the next case would call a handler whose counter no longer exists.
        int token = AssignAdIds::OnQlServerResponceDone.Add([&] { ++serverDone; });
        const double t0 = world->time().time;
        ids->InitializeAllRequiredNetworks();
        // Negative means "not seen yet", so the first matching frame is recorded and later frames
        // leave it alone.
        double bannerAt = -1, idleAt = -1;
        while (world->time().time - t0 < 8) {
            frame();
            if (bannerAt < 0 && ids->startupStep() != "waiting" &&
                ids->startupStep() != "starting the SDK")
                bannerAt = world->time().time - t0;
            if (idleAt < 0 && inactivity->IsQuilloryInitialized) idleAt = world->time().time - t0;
        }
        EXPECT_EQ(manager->isInitialized, c.sdkStarts);
        // Without the SDK the 1-second wait is skipped.
        EXPECT_NEAR(bannerAt, c.sdkStarts ? 4.0 : 3.0, 0.05);
        // One second after the banner in both variants. The tolerance of 0.05 s is three frames of
        // 1/60 s.
        EXPECT_NEAR(idleAt, c.sdkStarts ? 5.0 : 4.0, 0.05);
        EXPECT_EQ(serverDone, 1);
        EXPECT_EQ(ids->startupStep(), "done");
        if (c.sdkStarts) {
            // The lookup with at() throws for a banner that was not created, so it has to stay
            // behind the check that the SDK started.
            EXPECT_TRUE(sdk().banners().at("unit-banner").visible) << "the first banner shows";
        }
        // A second run skips the first run's wait and raises nothing again.
        const double t1 = world->time().time;
        ids->InitializeAllRequiredNetworks();
        // Cleared by hand so that the second run has to raise it again and can be timed. With the
        // SDK the expected time falls from 5 s to 4 s, without it from 4 s to 3 s. The 8-second
        // bound ends the loop if the flag stays down.
        inactivity->IsQuilloryInitialized = false;
        while (!inactivity->IsQuilloryInitialized && world->time().time - t1 < 8) frame();
        EXPECT_NEAR(world->time().time - t1, c.sdkStarts ? 4.0 : 3.0, 0.05);
        EXPECT_EQ(serverDone, 1);
        AssignAdIds::OnQlServerResponceDone.Remove(token);
    }
}

// Walks one world through the 30-second wait set in defaults(). The first interstitial goes up
// about 2 s after its request, so the second request, 13 s after the first, falls well inside the
// wait and is reported as skipped.
TEST_F(Facade, FullScreenAdsKeepTheMinimumTimeApartAndRewardedRequestsIgnoreIt) {
    open();
    start();
    api->ShowInterstitialAd();
    runFor(3);
    EXPECT_EQ(displays(AdFormat::Interstitial), 1) << "shown after the 2-second panel";
    EXPECT_EQ(count("Ads:inter:applovin:loaded_fineping"), 1);
    runFor(10);  // the ad (5 s) is over
    api->ShowInterstitialAd();
    EXPECT_EQ(count("Ads:inter:requested_skip_min_time_limit"), 0)
        << "reports go out a frame later";
    frame();
    EXPECT_EQ(count("Ads:inter:requested_skip_min_time_limit"), 1);
    EXPECT_FALSE(api->ShowAppOpenAd()) << "app-open ads wait too";
    frame();
    EXPECT_EQ(count("Ads:app_open:requested_skip_min_time_limit"), 1);
    auto asked = askRewarded();
    // Nine seconds cover the loading panel and the rewarded ad, so the answer is in before the
    // tally is read.
    runFor(9);
    EXPECT_EQ(asked->yes, 1) << "a rewarded request runs whatever the wait";
    // The wait runs from the last ad on screen (the rewarded one): 30 s after it, not before.
    const double since = sdk().now() - sdk().lastDisplayAt();
    // Brings the clock to 29.5 s after the last display. The request made there must be refused;
    // the 3 s that follow would be enough for the panel to end and an ad to show had it been
    // accepted. One second later, at about 33.5 s, the same request goes through.
    runFor(29.5 - since);
    api->ShowInterstitialAd();
    runFor(3);
    EXPECT_EQ(displays(AdFormat::Interstitial), 1);
    runFor(1);
    api->ShowInterstitialAd();
    runFor(3);
    EXPECT_EQ(displays(AdFormat::Interstitial), 2);
}

// An order of 1 fails pass 0, which sends one "noneloaded" report, and matches on pass 1. An order
// of 3 fails passes 0, 1 and 2, and no further pass follows, so nothing shows.
TEST_F(Facade, ThePassNumberMustMatchTheExecutionOrder) {
    struct Case {
        int order;
        int failedPasses;
        bool shown;
    };
    for (Case c : {Case{0, 0, true}, Case{1, 1, true}, Case{2, 2, true}, Case{3, 3, false}}) {
        SCOPED_TRACE(c.order);
        events.clear();
        open([&](AdsNetworkData& d) {
            d.appLovinSettings.executionOrder = c.order;
            // Keeps the app-open fallback out of the order 3 case, where no interstitial is found.
            d.appLovinSettings.wantToShowAppOpen = false;
        });
        start();
        api->ShowInterstitialAd();
        runFor(3);
        EXPECT_EQ(count("Ads:inter:noneloaded_fineping"), c.failedPasses);
        EXPECT_EQ(displays(AdFormat::Interstitial), c.shown ? 1 : 0);
        // Lets the interstitial finish first; a rewarded ad asked for while another ad is up fails
        // to display.
        runFor(10);
        auto asked = askRewarded();
        runFor(9);
        // Holds for order 3 as well: a request that no pass can serve is still answered, with a
        // no.
        EXPECT_EQ(asked->calls, 1);
        EXPECT_EQ(asked->yes, c.shown ? 1 : 0);
    }
}

// The threshold is the minPingForMAX of 50 from defaults(), and the comparison is strict: 49 is
// granted, 50 is refused. A ping of 0 counts as good.
TEST_F(Facade, RewardedAdsNeedAPingBelowTheThreshold) {
    struct Case {
        int ping;
        bool granted;
    };
    for (Case c : {Case{0, true}, Case{49, true}, Case{50, false}, Case{9999, false}}) {
        SCOPED_TRACE(c.ping);
        open();
        start();
        // Set right before the request because the override survives open(): the case with 49, for
        // instance, goes through its start-up with the 0 of the case before.
        AdsSignals::pingOverride = c.ping;
        auto asked = askRewarded();
        runFor(9);
        EXPECT_EQ(asked->calls, 1);
        EXPECT_EQ(asked->yes, c.granted ? 1 : 0);
        EXPECT_EQ(displays(AdFormat::Rewarded), c.granted ? 1 : 0);
    }
}

TEST_F(Facade, AnInterstitialWithNothingLoadedTriesOneAppOpenAndPacesOnlyWhatShowed) {
    // With the 6-second idle timer and no interstitial, an app-open ad showed every 6 s: now at
    // most one per minimum time, and none at all is tried more than once per request.
    open(
        [](AdsNetworkData& d) {
            d.UseInactiveAds = true;
            // At one request per 6 idle seconds, 120 s give about 20 requests. The app-open ad
            // lasts 3 s, so it is gone before the next request comes.
            d.ShowAdAfterInactive = 6;
        },
        {"fill interstitial 0", "duration appopen 3"});
    start();
    runFor(120);
    EXPECT_GE(inactivity->requests(), 15);
    EXPECT_EQ(count("Ads:app_open:applovin:requested"),
              inactivity->requests() - count("Ads:inter:requested_skip_min_time_limit"))
        << "one app-open attempt per request that was not skipped";
    const int shown = displays(AdFormat::AppOpen);
    // Requests come on a 6-second grid, so a 30-second wait can stretch to about 36 s, and 120 /
    // 36 still leaves room for three ads. The upper bound is one ad at the start plus one per full
    // 30 s, which makes 5.
    EXPECT_GE(shown, 3);
    EXPECT_LE(shown, 120 / 30 + 1);

    // Nothing to show at all: the flag stays up, so the next request is not delayed.
    open([](AdsNetworkData& d) { d.appLovinSettings.wantToShowAppOpen = true; },
         {"fill interstitial 0", "fill appopen 0"});
    start();
    api->ShowInterstitialAd();
    EXPECT_TRUE(api->isMinTimePassedToShowAd);
    api->ShowInterstitialAd();
    // Reports wait in the dispatcher until a frame runs; this one delivers those of both requests.
    frame();
    EXPECT_EQ(count("Ads:inter:requested"), 2);
    EXPECT_EQ(count("Ads:inter:requested_skip_min_time_limit"), 0);
}

// The calls counter is checked apart from yes and no, so a request answered twice fails even if
// the second answer repeats the first.
TEST_F(Facade, EveryRewardedRequestGetsExactlyOneAnswer) {
    struct Case {
        const char* name;
        std::vector<const char*> script;
        int ping;
        bool withManager;
        int yes, no;
    };
    const Case cases[] = {
        {"watched to the end", {}, 10, true, 1, 0},
        {"closed early", {"answer rewarded closed"}, 10, true, 0, 1},
        {"no fill", {"fill rewarded 0"}, 10, true, 0, 1},
        {"display failure after the panel", {"displayfail rewarded 1"}, 10, true, 0, 1},
        {"weak network", {}, 9999, true, 0, 1},
        {"no manager at all", {}, 10, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Applied before start(), so the rules already hold when the first ads are loaded.
        for (const char* rule : c.script) ASSERT_EQ(sdk().applyRule(rule), "");
        start();
        // From here the fixture's manager pointer is stale until the next open() assigns a new
        // one, so rewarded() and interstitial() must not be used in this case.
        if (!c.withManager) world->destroy(*manager);
        frame();
        // A value other than full volume tells a true restore from a plain reset to 1.
        bh::AudioListener::setVolume(0.7f);
        AdsSignals::pingOverride = c.ping;
        auto asked = askRewarded();
        runFor(12);
        EXPECT_EQ(asked->calls, 1);
        EXPECT_EQ(asked->yes, c.yes);
        EXPECT_EQ(asked->no, c.no);
        EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 0.7f) << "the volume is back";
        EXPECT_FALSE(AdAudioMute::muted());
    }
}

TEST_F(Facade, ASecondRewardedRequestWhileOneWaitsIsAnsweredNoAndTheFirstKeepsItsAd) {
    open();
    start();
    auto first = askRewarded();
    auto second = askRewarded();
    // Checked before a frame has run: the refusal arrives inside the call itself.
    EXPECT_EQ(second->calls, 1);
    EXPECT_EQ(second->no, 1);
    runFor(1);
    auto third = askRewarded();  // during the loading panel
    EXPECT_EQ(third->no, 1);
    runFor(9);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(first->yes, 1);
    EXPECT_EQ(displays(AdFormat::Rewarded), 1) << "one show for the one request that got it";
}

// Covers an ad that goes up but sends no result. The caller is released by the time-out, and the
// ad's own late result must then find nobody waiting.
TEST_F(Facade, AnAdThatNeverAnswersIsAnsweredNoAfterTheTimeOut) {
    open({}, {"answer rewarded never"});
    start();
    bh::AudioListener::setVolume(0.9f);
    auto asked = askRewarded();
    runFor(AL_RewardedImpl::kAnswerTimeoutSeconds - 1);
    EXPECT_EQ(asked->calls, 0) << "the ad is still up";
    EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 0);
    // Ends 1 s after the time-out as counted from the request, so the answer has to be there
    // although the ad went up later, behind the loading panel.
    runFor(2);
    EXPECT_EQ(asked->calls, 1);
    EXPECT_EQ(asked->no, 1);
    EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 0.9f);
    // The hung ad goes at last: nobody is answered twice, and the next request works.
    ASSERT_TRUE(sdk().userAnswer(true));
    runFor(1);
    EXPECT_EQ(asked->calls, 1);
    // The "never" rule stays in force until replaced; without this line the next request would
    // hang as well.
    ASSERT_EQ(sdk().applyRule("answer rewarded watched"), "");
    auto next = askRewarded();
    runFor(9);
    EXPECT_EQ(next->yes, 1);
}

TEST_F(Facade, ACallerThatThrowsStopsNeitherTheReloadNorTheNextRequest) {
    open();
    start();
    api->ShowRewardedAd([](bool) { throw std::runtime_error("caller broke"); });
    runFor(9);
    // The text in the log shows that the exception was caught and reported on its way out of the
    // callback and did not break the frame loop.
    EXPECT_TRUE(logged("caller broke"));
    EXPECT_TRUE(sdk().isAdReady(AdFormat::Rewarded, "unit-rewarded")) << "reloaded";
    // A request still marked as waiting would make the next one come back with an immediate no.
    EXPECT_FALSE(rewarded().waiting());
    auto next = askRewarded();
    runFor(9);
    EXPECT_EQ(next->yes, 1);
}

TEST_F(Facade, ALateClickOrRevenueDoesNotKillRewardedAdsForTheRun) {
    // The click is reported 10 s after the ad is displayed, long after the next one loaded.
    open({}, {"click rewarded 1 10"});
    start();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto asked = askRewarded();
        // The ad goes up about 2 s into the round and its click comes at about 12 s, so 20 s hold
        // the whole round. Three rounds show that a late click harms neither of the requests after
        // it.
        runFor(20);
        EXPECT_EQ(asked->yes, 1);
    }
    EXPECT_EQ(count("Ads:rwd:applovin:OnRewardedAdClickedEvent"), 3);
}

TEST_F(Facade, BannersFollowThePreferenceAndTheConfiguration) {
    struct Case {
        const char* name;
        int pref;
        bool disableBanner, appLovin, shown;
    };
    const Case cases[] = {
        {"allowed", 0, false, true, true},
        {"console switch off", 1, false, true, false},
        {"configuration off", 0, true, true, false},
        {"AppLovin off", 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open([&](AdsNetworkData& d) {
            d.disableBanner = c.disableBanner;
            d.appLovinSettings.IsAppLovinAdsEnable = c.appLovin;
        });
        bh::PlayerPrefs::SetInt("DisableBannerPref", c.pref);
        // Brings the SDK up by hand, so the missing banner is down to the facade's own check of
        // the switch and not to an SDK that is not running.
        if (!c.appLovin) manager->Initialize();  // the start-up sequence would skip it
        start();
        runFor(1);
        auto it = sdk().banners().find("unit-banner");
        // Uses find() because the banner may not exist at all in the cases where it must stay
        // hidden.
        EXPECT_EQ(it != sdk().banners().end() && it->second.visible, c.shown);
        if (c.shown) {
            api->HideBannarAd();
            EXPECT_FALSE(sdk().banners().at("unit-banner").visible);
        }
        bh::PlayerPrefs::DeleteKey("DisableBannerPref");
    }
}

TEST_F(Facade, DisabledAdsShowNothingAndGrantRewards) {
    open([](AdsNetworkData& d) { d.disableAds = true; });
    start();
    auto asked = askRewarded();
    // Granted at once, with no frame in between, so a player with ads switched off does not wait
    // for a reward.
    EXPECT_EQ(asked->yes, 1);
    api->ShowInterstitialAd();
    runFor(3);
    EXPECT_EQ(sdk().counts().shows[static_cast<int>(AdFormat::Interstitial)], 0);
    // The at() lookup succeeds, so the banner is still created with ads disabled; it is just kept
    // hidden.
    EXPECT_FALSE(sdk().banners().at("unit-banner").visible);
}

}  // namespace
