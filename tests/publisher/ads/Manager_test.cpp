// The AppLovin manager and its formats on the mediation stand-in: load back-off and its cap,
// one load in flight, the banner made once, the audio under overlapping ads, the guarded
// initialisation, the age category, the debugger and the key.
#include <gtest/gtest.h>

#include "publisher/boot/PublisherOptions.h"
#include "sdk/console/InGameConsole.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace {

using bhtest::AdsFixture;
using sdk::AdFormat;

class Manager : public AdsFixture {};

// With no fill and no latency a load fails at once, so the retry waits alone shape the timeline.
// The waits double from 2 s to 64 s, and the seventh stays at 64 instead of 128.
TEST_F(Manager, FailedLoadsRetryAfterDoublingWaitsUpToAMinuteAndASuccessStartsAgain) {
    open({}, {"fill rewarded 0", "fill interstitial 0", "latency all 0"});
    manager->Initialize();
    const int ri = static_cast<int>(AdFormat::Rewarded),
              ii = static_cast<int>(AdFormat::Interstitial);
    std::vector<double> rewardedDelays, interstitialDelays;
    int rSeen = 0, iSeen = 0;
    auto done = [&] { return rewardedDelays.size() >= 7 && interstitialDelays.size() >= 7; };
    // The 400-second bound ends the loop if a format stops retrying.
    while (!done() && world->time().time < 400) {
        frame();
        // The facade checks readiness on every pass; during a back-off that starts no load.
        rewarded().HasRewardedAd();
        interstitial().HasInterstitalAd();
        // Failed loads plus the one that may be in flight: more than that would mean a readiness
        // check had started a load of its own.
        EXPECT_LE(sdk().counts().loads[ri], rewarded().rewardedRetryAttempt + 1);
        EXPECT_LE(sdk().counts().loads[ii], interstitial().interstitialRetryAttempt + 1);
        // A changed attempt count marks one new failure, and its delay is read in that same frame
        // before a later failure can replace it.
        if (rewarded().rewardedRetryAttempt != rSeen) {
            rSeen = rewarded().rewardedRetryAttempt;
            rewardedDelays.push_back(rewarded().lastRetryDelay());
        }
        if (interstitial().interstitialRetryAttempt != iSeen) {
            iSeen = interstitial().interstitialRetryAttempt;
            interstitialDelays.push_back(interstitial().lastRetryDelay());
        }
    }
    ASSERT_GE(rewardedDelays.size(), 7u);
    ASSERT_GE(interstitialDelays.size(), 7u);
    const std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    EXPECT_EQ(std::vector<double>(rewardedDelays.begin(), rewardedDelays.begin() + 7), expected);
    EXPECT_EQ(std::vector<double>(interstitialDelays.begin(), interstitialDelays.begin() + 7),
              expected);
    // The seventh failure comes after the first six waits: 2 + 4 + 8 + 16 + 32 + 64 = 126 s, plus
    // 0.2 s for the SDK to start.
    EXPECT_NEAR(world->time().time, 2 + 4 + 8 + 16 + 32 + 64 + 0.2, 0.5);
    EXPECT_EQ(sdk().counts().ignoredLoads[ri] + sdk().counts().ignoredLoads[ii], 0);
    // A success resets the count: the next failure waits 2 s again.
    ASSERT_EQ(sdk().applyRule("next rewarded ok fail"), "");
    // The limit of 70 s has to outlast the 64-second wait that is pending at this point.
    ASSERT_TRUE(runUntil([&] { return sdk().isAdReady(AdFormat::Rewarded, "unit-rewarded"); }, 70));
    EXPECT_EQ(rewarded().rewardedRetryAttempt, 0);
    ASSERT_EQ(sdk().applyRule("latency rewarded 0.5"), "");
    auto asked = askRewarded();
    // Using up the loaded ad causes a reload, which meets the scripted "fail". The count then goes
    // from 0 to 1 and the wait is 2 s, not the 64 s reached before.
    ASSERT_TRUE(runUntil([&] { return rewarded().rewardedRetryAttempt == 1; }, 20));
    EXPECT_EQ(rewarded().lastRetryDelay(), 2);
    runFor(8);
    EXPECT_EQ(asked->yes, 1);
}

// The first load begins at about 0.2 s and fails at about 3.2 s; the second begins at about 4 s
// and succeeds at about 7 s. Five requests in all lead to one banner and two loads.
TEST_F(Manager, ABannerAskedForBeforeItLoadsIsMadeOnceAndShownWhenItLoads) {
    open({}, {"latency banner 3", "next banner fail ok"});
    manager->Initialize();
    runFor(0.5);  // initialised: the banner is made and loading (it will fail)
    // Taken after initialisation, so the banner's own subscription is included and growth later on
    // would mean a request had subscribed again.
    const size_t listeners = sdk().notifications(AdFormat::Banner).listenerCount();
    for (int i = 0; i < 3; ++i) api->ShowBannarAd();
    runFor(3.5);
    // Held by reference, so the checks after the second load see the banner's state at that time.
    const auto& b = sdk().banners().at("unit-banner");
    EXPECT_FALSE(b.loaded);
    EXPECT_EQ(b.extras.at("adaptive_banner"), "false");
    // After the failure, a request loads the same banner again.
    api->ShowBannarAd();
    api->ShowBannarAd();
    runFor(3.5);
    EXPECT_TRUE(b.loaded);
    EXPECT_TRUE(b.visible) << "shown as it loaded";
    EXPECT_TRUE(manager->aL_Banner->isBannerShowing);
    EXPECT_EQ(b.creates, 1);
    EXPECT_EQ(sdk().notifications(AdFormat::Banner).listenerCount(), listeners);
    EXPECT_EQ(sdk().counts().loads[static_cast<int>(AdFormat::Banner)], 2);
}

// The configured number has to arrive as the position with the same numeric value, for 0 through
// 8.
TEST_F(Manager, BannersGoToTheConfiguredPosition) {
    for (int p = 0; p <= 8; ++p) {
        SCOPED_TRACE(p);
        open([p](AdsNetworkData& d) { d.appLovinSettings.MaxBannerPosition = p; });
        start();
        EXPECT_EQ(static_cast<int>(sdk().banners().at("unit-banner").position), p);
    }
}

TEST_F(Manager, OverlappingAdsSaveTheVolumeOnceAndGiveItBack) {
    // With "user" the interstitial stays up until userAnswer() is called, which leaves time to
    // start a second ad over it.
    open({}, {"answer interstitial user"});
    start();
    bh::AudioListener::setVolume(0.8f);
    api->ShowInterstitialAd();
    runFor(3);
    ASSERT_TRUE(sdk().showing().has_value());
    EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 0);
    // A rewarded ad asked for over it mutes again and fails to display.
    auto asked = askRewarded();
    runFor(3);
    EXPECT_EQ(asked->no, 1);
    // The first mute stored 0.8. If the second had stored the volume again it would have saved the
    // muted 0, and the game would have stayed silent after the last ad.
    EXPECT_FLOAT_EQ(bh::PlayerPrefs::GetFloat("AudioListenerVolume"), 0.8f) << "never 0";
    EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 0) << "the interstitial is still up";
    ASSERT_TRUE(sdk().userAnswer(false));
    runFor(0.5);
    EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 0.8f);
    EXPECT_FALSE(AdAudioMute::muted());
}

// Calls come before, during and after the 2-second start. The flag is still down during the start,
// so it cannot be what blocks the repeated calls; a second subscription would also have doubled
// the first loads.
TEST_F(Manager, InitialisationRunsOnceEvenWhileTheSdkIsStarting) {
    open({}, {"init 2"});
    manager->Initialize();
    manager->Initialize();
    runFor(0.5);
    manager->Initialize();
    EXPECT_FALSE(manager->isInitialized);
    runFor(2);
    EXPECT_TRUE(manager->isInitialized);
    manager->Initialize();
    EXPECT_EQ(sdk().counts().initializeCalls, 1);
    EXPECT_EQ(sdk().OnSdkInitialized.count(), 1u);
    EXPECT_EQ(sdk().counts().loads[static_cast<int>(AdFormat::Rewarded)], 1);
}

// A missing answer counts as under age. The values 0 and 1 overrule the configuration, as the "of
// age" case shows, and another value falls back to IsForFamily.
TEST_F(Manager, TheAgeAnswerDecidesTheAgeRestrictedFlag) {
    struct Case {
        const char* name;
        int pref;  // -1: never written
        bool configured, restricted;
    };
    const Case cases[] = {
        {"never answered", -1, false, true},
        {"under age", 0, false, true},
        {"of age", 1, true, false},
        {"other value, configured off", 2, false, false},
        {"other value, configured on", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open([&](AdsNetworkData& d) { d.IsForFamily = c.configured; });
        // Preferences outlive the world, so the case without an answer has to delete the key
        // explicitly.
        if (c.pref >= 0)
            bh::PlayerPrefs::SetInt("UserAgePref", c.pref);
        else
            bh::PlayerPrefs::DeleteKey("UserAgePref");
        start();
        EXPECT_EQ(sdk().isAgeRestrictedUser(), c.restricted);
        EXPECT_EQ(ids->adsNetwork().IsForFamily, c.configured) << "the configuration is kept";
    }
}

TEST_F(Manager, TheDebuggerOpensOnlyInADeveloperBuildAndTheKeyIsNeverLogged) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        open();
        world->system<QL::PublisherOptions>().developerBuild = developer;
        start();
        sdk::InGameConsole::onShowMediationDebugger.Invoke();
        manager->Show_DebugPanel();
        // Two routes are tried, the console's signal and the direct call, hence 2 in a developer
        // build.
        EXPECT_EQ(sdk().counts().debuggerOpens, developer ? 2 : 0);
    }
    // The log lines are not cleared by open(), so this search covers both builds, start-up
    // included.
    for (const std::string& l : lines) EXPECT_EQ(l.find(bhtest::kSdkKey), std::string::npos) << l;
    for (const std::string& e : events) EXPECT_EQ(e.find(bhtest::kSdkKey), std::string::npos) << e;
}

TEST_F(Manager, WithoutAKeyTheSdkStaysDownAndEveryRequestStillGetsItsAnswer) {
    open([](AdsNetworkData& d) { d.appLovinSettings.LovinID = ""; });
    start();
    EXPECT_FALSE(manager->isInitialized);
    auto asked = askRewarded();
    api->ShowInterstitialAd();
    api->ShowAppOpenAd();
    // Longer than the 2-second loading panel, so a show that slipped through would have been
    // counted by now.
    runFor(3);
    EXPECT_EQ(asked->no, 1);
    EXPECT_EQ(sdk().counts().shows[static_cast<int>(AdFormat::Interstitial)], 0);
}

TEST_F(Manager, AKeyListedTwiceCountsOnce) {
    open([](AdsNetworkData& d) {
        d.adOccuranceKeyData.adOccuranceKeys = {"SkipAd_LvlComplete", "SkipAd_LvlComplete",
                                                "SkipAd_LvlFail"};
    });
    ids->InitializeAllRequiredNetworks();
    // Read without running a frame: the table is filled inside the call, ahead of the timed steps.
    // Three listed keys with one repeat give two entries.
    EXPECT_EQ(ids->dic_adOccur.size(), 2u);
    EXPECT_TRUE(ids->GetAdOccurKey("SkipAd_LvlComplete"));
    EXPECT_TRUE(ids->GetAdOccurKey("SkipAd_LvlFail"));
    EXPECT_FALSE(ids->GetAdOccurKey("SkipAd_Other"));
    ids->adsNetwork().adOccuranceKeyData.adOccuranceKeys = {"SkipAd_LvlFail"};
    ids->InitializeAllRequiredNetworks();
    EXPECT_FALSE(ids->GetAdOccurKey("SkipAd_LvlComplete")) << "a second run fills afresh";
}

}  // namespace
