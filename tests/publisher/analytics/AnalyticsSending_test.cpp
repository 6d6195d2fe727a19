// The publisher's analytics end to end: the game's events reach a collector over HTTPS on
// 127.0.0.1 only after authorisation, and never when consent is denied.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PlayerPrefs.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/AdInfo.h"
#include "publisher/analytics/AnalyticsManager.h"
#include "publisher/analytics/GA_Events_Tarn.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "publisher/analytics/ThreadDispatcher.h"
#include "sdk/analytics/GameAnalytics.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/CollectorServer.h"

using ga::GameAnalytics;

namespace {

// Sends the publisher's events through the engine's own HTTP client to a local collector, then
// checks what that collector accepted, refused or saw. SetUp builds a world holding the dispatcher
// and the analytics gate, and a test answers the gate by calling ATTUpdated on the initializer.
// run and runUntilSent drive the frames that let queued events go out and give the network time to
// answer. The URL override, the gate and the queue are static, so TearDown has to put them back
// for the next test.
class AnalyticsSendingTest : public ::testing::Test {
  protected:
    bh::Context context;  // made first: the set-up below and the world run on it
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Warning);
        bh::DataFolder::setDirectory(dir.path());
        bh::PlayerPrefs::close();
        bh::PlayerPrefs::DeleteAll();
        GameAnalytics::setTransport(nullptr);  // the engine's HTTP client
        GameAnalytics::setUrlOverride(server.url());
        world = std::make_unique<bh::World>(context, 1);
        // Needs the world, because configure creates the AssignAdIds object in it. The keys are
        // the collector's own.
        configure(true, gatest::kGameKey, gatest::kSecretKey);
        // The collector's certificate comes from its own authority, so the client must know it
        // before the first request.
        world->system<bh::HttpClient>().setExtraCaFile(server.caFile());
        bh::Object& publisher = world->createObject("Publisher");
        world->dontDestroyOnLoad(publisher);
        publisher.addComponent<ThreadDispatcher>();
        initializer = publisher.addComponent<Quillory_GA_API_Initializer>();
    }
    /// Analytics settings of the live configuration and the SDK settings template (the
    /// publisher's AssignAdIds holds both).
    void configure(bool enabled, const std::string& gameKey, const std::string& secretKey) {
        // A second call changes the settings of the existing instance instead of adding another
        // one.
        if (!AssignAdIds::Instance()) {
            bh::Object& o = (*world).createObject("AssignAdIds");
            (*world).dontDestroyOnLoad(o);
            // The next line dereferences Instance(), so adding the component must register it at
            // once, without waiting for a frame.
            o.addComponent<AssignAdIds>();
        }
        AssignAdIds::Instance()->GA_Prefeb = bh::Prefab("GameAnalytics");
        GameAnlyticsSetting& s = AssignAdIds::Instance()->adsNetwork().GASeting;
        s.IsGameAnalyticsEnable = enabled;
        s.GA_GameKey_Android = gameKey;
        s.GA_SecretKey_Android = secretKey;
    }
    void TearDown() override {
        // The SDK sends through the HTTP client, which is a system of the world, so it is stopped
        // while the world still exists.
        GameAnalytics::shutdown();
        world.reset();
        GameAnalytics::setUrlOverride({});
        Quillory_GA_API_Initializer::reset();
        ThreadDispatcher::clear();
        bh::DataFolder::setDirectory({});
        bh::Log::setLevel(bh::LogLevel::Error);
    }
    /// Runs `seconds` of simulated frames, letting the network answer in real time.
    void run(double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            world->tick(1.0 / 60.0);
            // Simulated frames pass far faster than a real connection. Without this wait the
            // simulated seconds would run out before the collector had answered.
            if (world->system<bh::HttpClient>().pendingCount() > 0)
                world->system<bh::HttpClient>().wait(2);
        }
    }
    /// Runs until the collector has taken an event with this id, at most `seconds` simulated.
    bool runUntilSent(const std::string& eventId, double seconds) {
        // Looks before it runs, so an event already taken costs no simulated time. A limit of 30
        // gives up to 60 rounds of 30 frames each.
        for (double t = 0; t < seconds; t += 0.5) {
            for (const nlohmann::json& e : server.collector.accepted())
                if (e.value("event_id", "") == eventId) return true;
            run(0.5);
        }
        return false;
    }
    // An event without an id is listed by its category, which is how "user" gets into the list.
    // The fallback is evaluated for every event, so each accepted one must carry a category.
    std::vector<std::string> sentIds() const {
        std::vector<std::string> out;
        for (const nlohmann::json& e : server.collector.accepted())
            out.push_back(e.value("event_id", e["category"].get<std::string>()));
        return out;
    }

    bhtest::TempFolder dir;
    gatest::CollectorServer server;
    std::unique_ptr<bh::World> world;
    Quillory_GA_API_Initializer* initializer = nullptr;
};

TEST_F(AnalyticsSendingTest, NothingGoesOutBeforeAuthorisationThenTheGamesEventsDo) {
    GA_Events_Tarn::OnLevelStart(7);
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, {AdInfo::inter, "requested"});
    run(20);
    // Neither an init nor an event request may arrive, even after 1200 frames in which the queue
    // could drain.
    EXPECT_EQ(server.collector.initCount() + server.collector.eventRequestCount(), 0);

    initializer->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    // The level loader reports the level it opens.
    auto loaded = world->system<bh::SceneManager>().loadScene("Game", bh::LoadMode::Single);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads,
                                        {AdInfo::inter, AdInfo::applovin, "requested"});
    ASSERT_TRUE(runUntilSent("Ads:inter:applovin:requested", 30))
        << ::testing::PrintToString(sentIds());
    ASSERT_TRUE(runUntilSent("LevelStart_0", 30)) << ::testing::PrintToString(sentIds());
    EXPECT_TRUE(server.collector.refusals().empty()) << server.collector.refusals().front();
    std::vector<std::string> ids = sentIds();
    EXPECT_EQ(ids.front(), "user");
    EXPECT_NE(std::find(ids.begin(), ids.end(), "OnGameLaunch"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "Ads:inter:requested"), ids.end());
    // The level open when the answer came is reported once, after the launch.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "LevelStart_7"), 1);
    // Comparing the two positions is meaningful only because the checks above have shown that both
    // ids are present.
    EXPECT_GT(std::find(ids.begin(), ids.end(), "LevelStart_7"),
              std::find(ids.begin(), ids.end(), "OnGameLaunch"));
    EXPECT_EQ(server.collector.everythingSeen().find(gatest::kSecretKey), std::string::npos);
}

TEST_F(AnalyticsSendingTest, DeniedConsentSendsNothingAtAll) {
    initializer->ATTUpdated(TrackingAuthorizationStatus::DENIED);
    GA_Events_Tarn::OnLevelStart(0);
    AnalyticsManager::ReportCustomEvent(AnalyticsType::Ads, {AdInfo::rwd, "requested"});
    run(30);
    EXPECT_EQ(server.collector.initCount() + server.collector.eventRequestCount(), 0);
    // Without consent the SDK does not even create its local event store, so nothing is kept for
    // sending later.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / GameAnalytics::kStoreFileName));
}

}  // namespace
