// The driver's `analytics` command: the gate, the queue and the last answer, never a key.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/core/Context.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "publisher/ads/AssignAdIds.h"
#include "publisher/analytics/GA_Events_Tarn.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "sdk/analytics/GameAnalytics.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/CollectorServer.h"

namespace fs = std::filesystem;

namespace {

// Each test gets an initialised game whose analytics go to a local collector and whose settings
// already hold the collector's keys. startGame is not called, so the tests create the objects they
// need themselves.
class AnalyticsCommandTest : public ::testing::Test {
  protected:
    bh::Context context;  // current around the game's own, for the set-up and tear-down
    void SetUp() override {
        dir = bhtest::uniqueTempPath("bunhouse-driver-analytics");
        fs::remove_all(dir);
        app::Options o;
        o.headless = o.driver = true;
        o.dataDir = dir.string();
        o.analyticsUrl = server.url();
        game = std::make_unique<app::App>(o);
        ASSERT_TRUE(game->init());
        bh::Log::setLevel(bh::LogLevel::Off);
        // The client must accept the collector's own certificate before the first request goes
        // out, or the exchange over the local server would fail.
        game->world().system<bh::HttpClient>().setExtraCaFile(server.caFile());
        configure(true, gatest::kGameKey, gatest::kSecretKey);
    }
    /// Analytics settings of the live configuration and the SDK settings template (the
    /// publisher's AssignAdIds holds both).
    void configure(bool enabled, const std::string& gameKey, const std::string& secretKey) {
        // The settings holder is created only if there is none yet, and it is kept across scene
        // loads. A repeated call changes the values of the existing one.
        if (!AssignAdIds::Instance()) {
            bh::Object& o = game->world().createObject("AssignAdIds");
            game->world().dontDestroyOnLoad(o);
            o.addComponent<AssignAdIds>();
        }
        AssignAdIds::Instance()->GA_Prefeb = bh::Prefab("GameAnalytics");
        GameAnlyticsSetting& s = AssignAdIds::Instance()->adsNetwork().GASeting;
        s.IsGameAnalyticsEnable = enabled;
        s.GA_GameKey_Android = gameKey;
        s.GA_SecretKey_Android = secretKey;
    }
    void TearDown() override {
        // The game goes first, while the folder and the static state it uses are still there. The
        // initializer, the URL override and the log level are static and would otherwise carry
        // over into the next test.
        game.reset();
        Quillory_GA_API_Initializer::reset();
        ga::GameAnalytics::setUrlOverride({});
        fs::remove_all(dir);
        bh::Log::setLevel(bh::LogLevel::Error);
    }
    // Hands one line straight to the driver without a stream, so the game keeps its state between
    // calls. The quit flag is ignored.
    nlohmann::json ask(const std::string& line) {
        bool quit = false;
        return nlohmann::json::parse(game->driver().handle(line, quit));
    }

    // Declared before game, so it is still alive when the game is destroyed.
    gatest::CollectorServer server;
    fs::path dir;
    std::unique_ptr<app::App> game;
};

TEST_F(AnalyticsCommandTest, ShowsTheGateTheQueueAndTheLastAnswerButNoKey) {
    nlohmann::json before = ask("analytics");
    EXPECT_EQ(before["ok"], true);
    EXPECT_EQ(before["authorised"], false);
    EXPECT_EQ(before["queued"], 0);
    EXPECT_EQ(before["lastStatus"], nullptr);

    bh::Object& holder = game->world().createObject("Analytics");
    auto* init = holder.addComponent<Quillory_GA_API_Initializer>();
    // This authorisation opens the gate. It queues the user and launch events, and the level start
    // then makes three.
    init->ATTUpdated(TrackingAuthorizationStatus::AUTHORIZED);
    GA_Events_Tarn::OnLevelStart(0);
    nlohmann::json queued = ask("analytics");
    EXPECT_EQ(queued["authorised"], true);
    EXPECT_EQ(queued["queued"], 3);
    EXPECT_EQ(queued["lastEvents"], nlohmann::json({"user", "OnGameLaunch", "LevelStart_0"}));

    // Frames until the init and the first batch are answered.
    for (int i = 0; i < 600 && ask("analytics")["sent"] != 3; ++i) {
        // Frames are simulated but the collector answers in real time, so each pass steps one
        // frame and then waits on the client. After 600 passes the loop gives up and the checks
        // below fail instead of hanging.
        ask("step 1");
        game->world().system<bh::HttpClient>().wait(2);
    }
    nlohmann::json sent = ask("analytics");
    EXPECT_EQ(sent["sent"], 3);
    EXPECT_EQ(sent["queued"], 0);
    EXPECT_EQ(sent["lastStatus"], 200);
    // Searched only after the batch was accepted, when both keys have been in use.
    EXPECT_EQ(sent.dump().find(gatest::kSecretKey), std::string::npos);
    EXPECT_EQ(sent.dump().find(gatest::kGameKey), std::string::npos);
}

}  // namespace
