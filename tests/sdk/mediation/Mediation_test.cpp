// Our mediation stand-in's contract: asynchronous notifications in the SDK's order, ready from
// loaded until shown, one load in flight per unit, the error codes, banners at nine positions,
// the script's rules, and the same run from the same seed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "sdk/mediation/Mediation.h"

namespace {

using sdk::AdFormat;
using sdk::Mediation;

// Records the notifications of all formats as text lines in one log, so a test can compare their
// order across formats as well as within one. Nothing arrives until run() ticks the world, which
// is how the tests tell a call from its later effects.
class MediationTest : public ::testing::Test {
  protected:
    // Tests also call this themselves to begin again with a fresh world and fresh listeners. It
    // does not empty the log; init() does that.
    void SetUp() override {
        world = std::make_unique<bh::World>(1);
        world->createScene("Scene", 0);
        for (int i = 0; i < sdk::kAdFormatCount; ++i) listen(static_cast<AdFormat>(i));
    }
    Mediation& m() { return world->system<Mediation>(); }
    void listen(AdFormat f) {
        // Each listener holds its own copy of the name, since this local is gone when the
        // notifications come. Only the load lines include the unit.
        const std::string n = sdk::toString(f);
        auto& s = m().notifications(f);
        s.OnAdLoaded.add(
            [this, n](const std::string& u, auto&) { log.push_back(n + " loaded " + u); });
        s.OnAdLoadFailed.add([this, n](const std::string& u, const sdk::MediationErrorInfo& e) {
            log.push_back(n + " failed " + u + " " + sdk::toString(e.code));
        });
        s.OnAdDisplayed.add(
            [this, n](const std::string&, auto&) { log.push_back(n + " displayed"); });
        s.OnAdDisplayFailed.add(
            [this, n](const std::string&, const sdk::MediationErrorInfo& e, auto&) {
                log.push_back(n + " displayfailed " + sdk::toString(e.code));
            });
        s.OnAdRevenuePaid.add(
            [this, n](const std::string&, auto&) { log.push_back(n + " revenue"); });
        s.OnAdReceivedReward.add(
            [this, n](const std::string&, auto&) { log.push_back(n + " reward"); });
        s.OnAdHidden.add([this, n](const std::string&, auto&) { log.push_back(n + " hidden"); });
        s.OnAdClicked.add([this, n](const std::string&, auto&) { log.push_back(n + " clicked"); });
    }
    // Applies the rules before initialize(), so they are in force from the start, and clears the
    // log so that expectations begin after initialisation. An ASSERT that fails here leaves only
    // this helper, not the calling test.
    void init(std::initializer_list<const char*> rules = {}) {
        for (const char* r : rules) ASSERT_EQ(m().applyRule(r), "") << r;
        m().setSdkKey("a key");
        m().initialize();
        run(1);
        ASSERT_TRUE(m().isInitialized());
        log.clear();
    }
    void run(double seconds) {
        // The small slack absorbs rounding: if sixty ticks of 1/60 add up to a hair under 1,
        // run(1) would otherwise make a sixty-first.
        double end = world->time().time + seconds - 1e-9;
        while (world->time().time < end) world->tick(1.0 / 60.0);
    }
    std::unique_ptr<bh::World> world;
    std::vector<std::string> log;
};

TEST_F(MediationTest, FullScreenAdsNotifyInTheSdksOrderAndNeverInsideACall) {
    struct Case {
        const char* name;
        const char* answer;
        AdFormat format;
        std::vector<std::string> expected;
    };
    // Revenue follows the display even when the ad is closed early or never answers. The reward
    // comes only for a rewarded ad watched to the end, and before hidden. A failed display gives a
    // single line and no revenue.
    const Case cases[] = {
        {"rewarded, watched",
         "answer rewarded watched",
         AdFormat::Rewarded,
         {"rewarded displayed", "rewarded revenue", "rewarded reward", "rewarded hidden"}},
        {"rewarded, closed early",
         "answer rewarded closed",
         AdFormat::Rewarded,
         {"rewarded displayed", "rewarded revenue", "rewarded hidden"}},
        {"interstitial, watched",
         "answer interstitial watched",
         AdFormat::Interstitial,
         {"interstitial displayed", "interstitial revenue", "interstitial hidden"}},
        {"rewarded, never answers",
         "answer rewarded never",
         AdFormat::Rewarded,
         {"rewarded displayed", "rewarded revenue"}},
        {"display failure",
         "displayfail all 1",
         AdFormat::Rewarded,
         {"rewarded displayfailed AdDisplayFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so that no rule, loaded ad or ad still on screen carries
        // over. The case that never answers would otherwise block the next show.
        SetUp();
        init({c.answer});
        m().loadAd(c.format, "u");
        EXPECT_TRUE(log.empty()) << "nothing inside the call";
        EXPECT_FALSE(m().isAdReady(c.format, "u"));
        run(1);
        EXPECT_EQ(log,
                  std::vector<std::string>{std::string(sdk::toString(c.format)) + " loaded u"});
        EXPECT_TRUE(m().isAdReady(c.format, "u"));
        log.clear();
        m().showAd(c.format, "u");
        EXPECT_FALSE(m().isAdReady(c.format, "u")) << "a show uses the ad up";
        EXPECT_TRUE(log.empty());
        // Long enough for a watched ad to run to its end, and for the unanswered one to show that
        // hidden does not come.
        run(20);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(MediationTest, ShowsThatCannotBeDisplayedSayWhy) {
    // With this answer the ad stays up until userAnswer() is called, which keeps the interstitial
    // on screen while the rewarded show is tried.
    init({"answer all user"});
    m().showAd(AdFormat::Interstitial, "nothing-loaded");
    run(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"interstitial displayfailed FullscreenAdNotReady"});
    m().loadAd(AdFormat::Interstitial, "i");
    m().loadAd(AdFormat::Rewarded, "r");
    m().loadAd(AdFormat::Rewarded, "r");  // one load in flight per unit
    EXPECT_EQ(m().counts().ignoredLoads[static_cast<int>(AdFormat::Rewarded)], 1);
    run(1);
    log.clear();
    m().showAd(AdFormat::Interstitial, "i");
    run(0.5);
    m().showAd(AdFormat::Rewarded, "r");
    run(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"interstitial displayed", "interstitial revenue",
                                             "rewarded displayfailed FullscreenAdAlreadyShowing"}));
    EXPECT_TRUE(m().isAdReady(AdFormat::Rewarded, "r")) << "a refused show keeps the ad";
    // The user answers: closed before the end earns nothing.
    EXPECT_TRUE(m().userAnswer(false));
    run(0.2);
    EXPECT_EQ(log.back(), "interstitial hidden");
    EXPECT_FALSE(m().userAnswer(true)) << "nothing is up";
}

TEST_F(MediationTest, LoadsFailWithTheScriptsCodeAndBeforeInitialisation) {
    // init() has not been called yet, so this load meets an SDK that is not initialised. It is
    // still answered through a notification, not dropped.
    m().loadAd(AdFormat::Rewarded, "r");
    run(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"rewarded failed r NotInitialized"});
    // The next rule sets the results of the coming loads in order. A plain fail gives NoFill even
    // though the error rule names NetworkTimeout; that code appears further down, when the fill
    // chance makes a load fail.
    init({"next all fail fail:NoNetwork ok", "error all NetworkTimeout"});
    for (const char* expected :
         {"rewarded failed r NoFill", "rewarded failed r NoNetwork", "rewarded loaded r"}) {
        m().loadAd(AdFormat::Rewarded, "r");
        run(1);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), expected);
    }
    ASSERT_EQ(m().applyRule("fill rewarded 0"), "");
    // The third load succeeded, so its ad is shown and given ten seconds to finish. The load after
    // it then starts with the unit empty, and a fill chance of 0 makes it fail.
    m().showAd(AdFormat::Rewarded, "r");
    run(10);
    m().loadAd(AdFormat::Rewarded, "r");
    run(1);
    EXPECT_EQ(log.back(), "rewarded failed r NetworkTimeout");
    m().loadAd(AdFormat::Interstitial, "");
    run(0.1);
    // The two spaces are the empty unit name between its separators.
    EXPECT_EQ(log.back(), "interstitial failed  InvalidAdUnit");
}

TEST_F(MediationTest, WithoutAKeyTheSdkNeverInitialises) {
    m().setSdkKey("");
    m().initialize();
    // Five times as long as init() waits before it expects the SDK to be ready.
    run(5);
    EXPECT_FALSE(m().isInitialized());
}

TEST_F(MediationTest, BannersSitAtTheirPositionAndShowOnceLoaded) {
    struct Case {
        sdk::BannerPosition p;
        float x, y;
    };
    using P = sdk::BannerPosition;
    // x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top. The
    // values 0, 0.5 and 1 are exact as floats, so plain equality works.
    const Case cases[] = {
        {P::TopLeft, 0, 1},        {P::TopCenter, 0.5f, 1},    {P::TopRight, 1, 1},
        {P::Centered, 0.5f, 0.5f}, {P::CenterLeft, 0, 0.5f},   {P::CenterRight, 1, 0.5f},
        {P::BottomLeft, 0, 0},     {P::BottomCenter, 0.5f, 0}, {P::BottomRight, 1, 0}};
    for (const Case& c : cases) {
        // No anchor has -1, so an output left unwritten fails the comparison.
        float x = -1, y = -1;
        sdk::bannerAnchor(c.p, x, y);
        EXPECT_EQ(x, c.x) << sdk::toString(c.p);
        EXPECT_EQ(y, c.y) << sdk::toString(c.p);
    }
    init();
    m().createBanner("b", P::TopRight);
    m().showBanner("b");
    // The banner was asked to show before it had loaded. createBanner() alone starts the load, and
    // the banner becomes visible without a second showBanner().
    EXPECT_FALSE(m().banners().at("b").loaded);
    run(1);
    EXPECT_EQ(log, std::vector<std::string>{"banner loaded b"});
    EXPECT_TRUE(m().banners().at("b").visible);
    EXPECT_EQ(world->findByPath("DontDestroyOnLoad/MediationAds/Banner") != nullptr, true);
    m().hideBanner("b");
    EXPECT_FALSE(m().banners().at("b").visible);
}

TEST_F(MediationTest, TheScriptRefusesBadRulesWhole) {
    struct Case {
        const char* line;
        const char* error;  // "" when accepted
    };
    // Blank lines and comments are accepted. Pairs are checked together: the second latency may
    // not be below the first, and the two random chances may not pass 1, so 0.5 and 0.1 are fine
    // while 0.8 and 0.5 make 1.3.
    const Case cases[] = {
        {"fill rewarded 0.25", ""},
        {"# a comment", ""},
        {"", ""},
        {"latency all 0.5 2", ""},
        {"answer all random 0.5 0.1", ""},
        {"next interstitial ok fail fail:NoNetwork", ""},
        {"init never", ""},
        {"fill rewarded 1.5", "is not a chance from 0 to 1"},
        {"fill teleporter 1", "unknown format"},
        {"latency all 2 1", "below the first"},
        {"answer rewarded maybe", "unknown answer"},
        {"answer all random 0.8 0.5", "more than 1"},
        {"error all Gremlins", "unknown error code"},
        {"next rewarded later", "is not ok, fail or fail:<code>"},
        {"dance all 1", "unknown rule"},
        {"seed -3", "is not a whole number"},
        {"duration rewarded nan", "is not a number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        sdk::MediationScript s;
        const sdk::MediationScript before = s;
        std::string e = s.apply(c.line);
        if (*c.error == 0) {
            EXPECT_EQ(e, "");
        } else {
            EXPECT_NE(e.find(c.error), std::string::npos) << e;
            // A refused line must leave the script as it was: fill rewarded 1.5 may not store its
            // number before failing.
            EXPECT_EQ(s.of(AdFormat::Rewarded).fill, before.of(AdFormat::Rewarded).fill);
        }
    }
    sdk::MediationScript s;
    std::string error;
    // The lines before the bad one stay applied, so the seed is 3 afterwards. The error begins
    // with the line number, counted from 1.
    EXPECT_FALSE(s.applyAll("seed 3\nfill all 0.5\nfill all 2\n", error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_EQ(s.seed, 3u);
}

TEST_F(MediationTest, TheSameSeedGivesTheSameRun) {
    // Both the world and the script are new in each run and the world is always made with 1, so
    // the seed rule is the only thing that differs between runs. The log is returned as a copy,
    // which the next run cannot clear.
    auto runOnce = [&](const char* seed) {
        SetUp();
        init({seed, "fill all 0.5", "latency all 0.1 2", "answer all random 0.5 0.2",
              "displayfail all 0.2"});
        // A round of 3 seconds outlasts the longest latency of 2, so each load is settled before
        // the next round. In every third round an ad still showing is answered by hand: watched at
        // i = 0, closed early at i = 3, watched again at i = 6.
        for (int i = 0; i < 40; ++i) {
            if (m().isAdReady(AdFormat::Rewarded, "r")) m().showAd(AdFormat::Rewarded, "r");
            m().loadAd(AdFormat::Rewarded, "r");
            run(3);
            if (m().showing() && i % 3 == 0) m().userAnswer(i % 2 == 0);
        }
        return log;
    };
    const auto a = runOnce("seed 5");
    const auto b = runOnce("seed 5");
    const auto c = runOnce("seed 6");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Two empty logs would also be equal, so the run has to have produced something.
    EXPECT_GT(a.size(), 30u);
}

}  // namespace
