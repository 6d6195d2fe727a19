// The driver's `config` and `boot` commands on a real start: what they answer, and that no
// answer, log line or file but the configuration's own local copy ever holds a key or an id.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/App.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"

namespace fs = std::filesystem;

// Runs the game against a local HTTPS server and checks how the configuration reaches it and where
// its keys may appear. The first test drives a whole start by script, gathering every driver
// answer and log line, and searches them and the written files for the served document's secrets
// once the game is gone. The second checks only the parsing of start flags, with no game. The
// third runs simulated time outside headless mode against a slow server and expects the fetched
// configuration to be in use at the end.
TEST(PublisherDriver, ConfigAndBootReportTheStartWithoutEverShowingAKey) {
    bhtest::TestHttpsServer server;
    AdsNetworkData doc = bhtest::serverDocument("DRV", 40);
    server.answer("/config.json", bhtest::reply(200, doc.toJson()));
    bhtest::TempFolder data;
    std::vector<std::string> logLines;

    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = data.path().string();
    o.configUrl = server.url("/config.json");
    o.caFile = server.caFile();
    std::vector<nlohmann::json> answers;
    {
        // The game lives only in this block, so it has been destroyed by the time its data folder
        // is searched below.
        app::App game(o);
        ASSERT_TRUE(game.init());
        // Every line of the game's own log, at every level, off standard error.
        bh::Log::setLevel(bh::LogLevel::Debug);
        bh::Log::setConsoleOutput(false);
        // The sink is added after init(), so the lines collected are those logged from startGame()
        // on.
        bh::Log::addSink([&](bh::LogLevel, std::string_view l) { logLines.emplace_back(l); });
        ASSERT_TRUE(game.startGame());
        // Returns the answers of this script alone, indexed from 0, and also adds them to the full
        // list that is searched for keys at the end.
        auto serve = [&](const std::string& script) {
            std::vector<nlohmann::json> got = bhtest::serveScript(game, script);
            answers.insert(answers.end(), got.begin(), got.end());
            return got;
        };
        auto first = serve("boot\nrun 1.6\nboot\n");
        EXPECT_EQ(first[0]["switch"], "not started");
        EXPECT_EQ(first[2]["switch"], "waiting for the terms") << first[2].dump();
        EXPECT_GE(first[2]["fill"].get<double>(), 0.5);
        // The player accepts the terms on the privacy screen.
        auto pressed =
            serve("press Boot/BootCanvas/PrivacyScreen/PrivacyPanel/Card/AcceptButton\n");
        EXPECT_EQ(pressed[0]["pressed"], true) << pressed[0].dump();

        nlohmann::json config;
        // The fetch runs in real time while the game runs in simulated time, so each round steps
        // 0.05 s, reads the config and then waits on the HTTP client. 400 rounds make at most 20
        // simulated seconds; if it has not settled by then, the check after the loop fails.
        for (int i = 0; i < 400; ++i) {
            config = serve("run 0.05\nconfig\n")[1];
            if (config["settled"] == true) break;
            game.world().system<bh::HttpClient>().wait(5);
        }
        EXPECT_EQ(config["settled"], true);
        EXPECT_EQ(config["origin"], "server");
        EXPECT_EQ(config["apiSource"], "LiveServer");
        EXPECT_EQ(config["url"], server.url("/config.json"));
        EXPECT_EQ(config["attempts"], 1);
        // The 40 passed to serverDocument comes back here, which ties the switches in use to the
        // served document.
        EXPECT_EQ(config["switches"]["DelayBTWTwoInterstitials"], 40);
        EXPECT_EQ(config["switches"]["appLovinSettings"]["IsAppLovinAdsEnable"], true);
        EXPECT_EQ(config["hash"], AdsNetworkData::hashOf(doc.toJson()));

        // Six commands: boot answers at index 1 and the controller's fields at 2. The AssignAdIds
        // fields and the prefs, at 3 and 4, are read only for the key search below. The extra
        // argument to config must be refused, at 5.
        auto after = serve(
            "run 1\nboot\nget DontDestroyOnLoad/Quillory/QL_JSON_Controller QL_JSON_Controller\n"
            "get DontDestroyOnLoad/Quillory/AssignAdIds AssignAdIds\nprefs\nconfig extra\n");
        EXPECT_EQ(after[1]["switch"], "switched");
        EXPECT_EQ(after[1]["initStart"]["ran"], true);
        EXPECT_EQ(after[1]["initStart"]["count"], 1);
        EXPECT_EQ(after[1]["gameSceneRequests"], 1);
        EXPECT_EQ(after[1]["bootSceneLoaded"], false);
        EXPECT_EQ(after[2]["ok"], true) << after[2].dump();
        EXPECT_EQ(after[2]["fields"]["Current_URL"], server.url("/config.json"));
        EXPECT_EQ(after[5]["ok"], false);
        serve("quit\n");
    }
    const std::vector<std::string> secrets = bhtest::secretsOf(doc);
    for (const auto& a : answers)
        for (const std::string& s : secrets)
            EXPECT_EQ(a.dump().find(s), std::string::npos) << "a driver answer shows a key";
    for (const std::string& line : logLines)
        for (const std::string& s : secrets)
            ASSERT_EQ(line.find(s), std::string::npos) << "a log line shows a key: " << line;
    size_t files = 0;
    for (auto& e : fs::directory_iterator(data.path())) {
        const std::string name = e.path().filename().string();
        const std::string text = data.read(name);
        // This file is the one place where keys are expected. Finding the first secret in it also
        // shows that the search strings match the form in which the game writes them.
        if (name == "AdsNetworkData.json") {
            EXPECT_NE(text.find(secrets.front()), std::string::npos) << "the copy keeps its keys";
            continue;
        }
        ++files;
        for (const std::string& s : secrets)
            EXPECT_EQ(text.find(s), std::string::npos) << name << " holds a key";
    }
    // Without at least one other file the search above would have passed with nothing to look at.
    EXPECT_GE(files, 1u) << "the preferences were written too";
}

// Parses each row's arguments into fresh Options and compares the result with the row. The consent
// numbers are 0 for not-determined, 1 for restricted, 2 for denied and 3 for authorised, which is
// also the value when the flag is absent. A headless run accepts the terms itself unless --driver
// is given, since a script can then press the button.
TEST(PublisherDriver, TheStartFlagsAreCheckedAndRunsWithNobodyAtTheScreenAcceptTheTerms) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int consent;
        bool acceptsItself;
    };
    const Case cases[] = {
        {{"--config-url", "https://127.0.0.1:9/c.json", "--ca-file", "ca.pem"}, true, 3, false},
        {{"--config-url", "http://127.0.0.1:9/c.json"}, false, 3, false},
        {{"--consent", "denied"}, true, 2, false},
        {{"--consent", "not-determined"}, true, 0, false},
        {{"--consent", "RESTRICTED"}, true, 1, false},
        {{"--consent", "authorised"}, true, 3, false},
        {{"--consent", "maybe"}, false, 3, false},
        {{"--accept-terms"}, true, 3, true},
        {{"--headless", "--seconds", "10"}, true, 3, true},
        {{"--headless"}, true, 3, true},
        {{"--headless", "--driver"}, true, 3, false},
    };
    for (const Case& c : cases) {
        app::Options o;
        std::string error;
        EXPECT_EQ(app::parseOptions(c.args, o, error), c.ok) << c.args[0] << " " << error;
        // A rejected row needs only an error text; its consent and acceptsItself values are never
        // compared.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o.consent, c.consent) << c.args[0];
        EXPECT_EQ(o.acceptsTermsItself(), c.acceptsItself) << c.args[0];
    }
}

TEST(PublisherDriver, ARunOfSimulatedSecondsOutsideHeadlessModeGivesTheFetchItsTimeToo) {
    // As a screenshot's lead runs in a window: simulated seconds as fast as the machine allows,
    // with a server that answers after half a real second.
    bhtest::TestHttpsServer server;
    server.answer("/config.json",
                  bhtest::reply(200, bhtest::serverDocument("FF", 40).toJson()).delayed(0.5));
    bhtest::TempFolder data;
    app::Options o;
    o.headless = false;
    o.acceptTerms = true;
    o.logLevel = "off";
    o.dataDir = data.path().string();
    o.configUrl = server.url("/config.json");
    o.caFile = server.caFile();
    app::App game(o);
    ASSERT_TRUE(game.init());
    ASSERT_TRUE(game.startGame());
    // Twelve simulated seconds can pass in less than the server's real half second, so runSeconds
    // has to leave the fetch real time or the controller would not have settled on the server's
    // document.
    ASSERT_TRUE(game.runSeconds(12));
    auto found = game.world().findObjectsOfType<QL_JSON_Controller>(true);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(found.front()->settled());
    EXPECT_EQ(found.front()->liveOrigin(), "server");
}
