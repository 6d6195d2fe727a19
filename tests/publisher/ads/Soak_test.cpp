// Ten hours of simulated play against a mediation stand-in that fills, fails and is answered at
// random: every rewarded request is answered exactly once, a reward only ever follows a view to
// the end, the game's audio always comes back, and no interstitial or app-open ad follows
// another full-screen ad closer than the configured delay.
#include <gtest/gtest.h>

#include <random>

#include "engine/input/Input.h"
#include "tests/publisher/ads/AdsFixture.h"

namespace {

using bhtest::AdsFixture;
using sdk::AdFormat;

class Soak : public AdsFixture {};

TEST_F(Soak, TenHoursOfRandomFillFailuresAndAnswers) {
    constexpr double kHours = 10;
    constexpr double kDt = 1.0 / 20.0;  // coarse frames: the ads run on seconds
    open(
        [](AdsNetworkData& d) {
            d.UseInactiveAds = true;
            d.ShowAdAfterInactive = 20;
        },
        {"seed 20261225", "fill all 0.7", "latency all 0.2 4", "error all NoFill",
         "displayfail all 0.08", "answer interstitial random 0.6 0.03",
         "answer rewarded random 0.6 0.03", "answer appopen random 0.7 0.03",
         "duration rewarded 15", "duration interstitial 6", "duration appopen 4", "close all 2",
         "click all 0.2 3"});
    start();
    const double delay = ids->adsNetwork().DelayBTWTwoInterstitials;
    double lastDisplay = -1e9, closestPaced = 1e9;
    int pacedDisplays = 0;
    for (AdFormat f : {AdFormat::AppOpen, AdFormat::Interstitial, AdFormat::Rewarded})
        sdk().notifications(f).OnAdDisplayed.add(
            [&, f](const std::string&, const sdk::MediationAdInfo&) {
                const double t = sdk().now();
                if (f != AdFormat::Rewarded) {
                    ++pacedDisplays;
                    closestPaced = std::min(closestPaced, t - lastDisplay);
                }
                lastDisplay = t;
            });

    std::mt19937_64 dice(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::shared_ptr<Asked>> asked;
    int mutedIdleFrames = 0, worstMutedIdle = 0;
    const double end = world->time().unscaledTime + kHours * 3600;
    while (world->time().unscaledTime < end) {
        const double r = u(dice);
        if (r < kDt / 25) {  // a request every 25 s on average
            const double kind = u(dice);
            if (kind < 0.5)
                asked.push_back(askRewarded());
            else if (kind < 0.8)
                api->ShowInterstitialAd();
            else
                api->ShowAppOpenAd();
        }
        if (u(dice) < kDt / 15) bh::Input::pointerPressed({100, 100});  // a tap now and then
        if (u(dice) < kDt / 600 && sdk().showing()) sdk().userAnswer(u(dice) < 0.5);
        world->tick(kDt);
        // Muted with no ad on screen only for the moment a failed show takes to report.
        if (AdAudioMute::muted() && !sdk().showing()) {
            worstMutedIdle = std::max(worstMutedIdle, ++mutedIdleFrames);
        } else {
            mutedIdleFrames = 0;
        }
        if (!AdAudioMute::muted()) {
            ASSERT_FLOAT_EQ(bh::AudioListener::volume(), 1);
        }
    }
    // Let the last ones end (a hung ad is given up after its time-out).
    for (int i = 0; i < 200 / kDt; ++i) world->tick(kDt);

    int yes = 0;
    for (const auto& a : asked) {
        ASSERT_EQ(a->calls, 1);
        yes += a->yes;
    }
    EXPECT_GT(asked.size(), 300u);
    EXPECT_GT(yes, 100);
    EXPECT_EQ(yes, sdk().counts().rewards) << "every reward is a view to the end, and only that";
    EXPECT_GT(pacedDisplays, 50);
    EXPECT_GE(closestPaced, delay - 0.01);
    EXPECT_LE(worstMutedIdle * kDt, 0.25);
    EXPECT_FALSE(AdAudioMute::muted());
    EXPECT_FLOAT_EQ(bh::AudioListener::volume(), 1);
    EXPECT_GT(sdk().counts().failures[static_cast<int>(AdFormat::Rewarded)], 50);
    EXPECT_GT(sdk().counts().displayFailures[static_cast<int>(AdFormat::Rewarded)], 5);
    EXPECT_GT(rewarded().timeouts, 0) << "some ads never answered";
}

}  // namespace
