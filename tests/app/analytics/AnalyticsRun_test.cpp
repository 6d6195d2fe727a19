// The game as shipped, run as a process: the boot scene fetches a configuration that enables
// analytics, consent authorises it, and the events reach the collector over HTTPS. A run killed
// while the collector is down loses nothing: the next start sends its events.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/engine/platform/TempFolder.h"
#include "tests/support/CollectorServer.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestHttpsServer.h"

namespace fs = std::filesystem;

namespace {

/// The game as a process, its answers read as JSON.
class Game {
  public:
    Game(const std::vector<std::string>& flags, const fs::path& errFile)
        : process_(std::string(BUNHOUSE_BINARY_DIR) + "/app/bunhouse", flags, errFile.string()) {}
    nlohmann::json ask(const std::string& command) {
        // With exceptions off, an answer that is not JSON gives a discarded value here instead of
        // a parse exception.
        return nlohmann::json::parse(process_.ask(command), nullptr, false);
    }
    /// Simulated seconds in one-second steps, letting the network answer in between.
    void play(int seconds) {
        // Simulated time does not wait for real sockets, so each step adds 20 ms of real time:
        // play(12) leaves the HTTPS exchanges at least 240 ms.
        for (int i = 0; i < seconds; ++i) {
            ask("run 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    int quit() {
        ask("quit");
        return process_.finish();
    }
    // Unlike quit(), this sends no command first, so the game gets no request to end its session.
    void kill() { process_.kill(); }
    const std::string& transcript() const { return process_.transcript; }

  private:
    bhtest::GameProcess process_;
};

// Both servers are members of the fixture, so they outlive the game processes, which are locals of
// the test bodies.
class AnalyticsRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the folders of the tests in this
        // fixture apart.
        dir = bhtest::uniqueTempPath(
            "bunhouse-analytics-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The built-in document with analytics enabled and the collector's keys.
        std::ifstream builtIn(std::string(BUNHOUSE_SOURCE_DIR) + "/assets/config/QLProfile.json");
        // Only three fields are changed; the rest of the configuration reaches the game as it
        // ships.
        nlohmann::json doc = nlohmann::json::parse(builtIn);
        doc["GASeting"]["IsGameAnalyticsEnable"] = true;
        doc["GASeting"]["GA_GameKey_Android"] = gatest::kGameKey;
        doc["GASeting"]["GA_SecretKey_Android"] = gatest::kSecretKey;
        config.answer("/AdsNetworkData.json", bhtest::reply(200, doc.dump()));
        // One file that trusts both test servers.
        std::ofstream(dir / "trusted.pem")
            << config.certificate().certificatePem << std::ifstream(collector.caFile()).rdbuf();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Every game started in one test gets the same data folder. That is how a second run finds the
    // queue the first one left.
    std::vector<std::string> flags() const {
        return {"--data-dir",
                (dir / "data").string(),
                "--config-url",
                config.url("/AdsNetworkData.json"),
                "--analytics-url",
                collector.url(),
                "--ca-file",
                (dir / "trusted.pem").string(),
                "--accept-terms",
                "--log-level",
                "debug"};
    }
    /// "<category>:<session_num>" of every event in the queue file, oldest first.
    static std::vector<std::string> storedEvents(const fs::path& file) {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        // Read-only mode does not create a missing database. The failure comes back as a list
        // entry, so the caller's comparison fails and prints the path. SQLite can hand out a
        // handle even when opening fails, hence the close.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return {"cannot open " + file.string()};
        }
        sqlite3_stmt* s = nullptr;
        // If the query cannot be prepared, `s` stays null, finalizing it does nothing and the
        // result is an empty list.
        if (sqlite3_prepare_v2(db, "SELECT category, body FROM events ORDER BY id", -1, &s,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                nlohmann::json body = nlohmann::json::parse(
                    reinterpret_cast<const char*>(sqlite3_column_text(s, 1)), nullptr, false);
                // The session number is dumped as JSON, so 2 gives "session_end:2" and a body
                // without the field gives "session_end:null".
                out.push_back(
                    std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + ":" +
                    body.value("session_num", nlohmann::json()).dump());
            }
        }
        // The statement goes before the connection: sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    }
    std::string read(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path dir;
    bhtest::TestHttpsServer config;
    gatest::CollectorServer collector;
};

// The first run queues its events against a collector that is down and is killed. The second run,
// on the same data folder, must deliver both sessions. The secret key is searched for in
// everything either run leaves behind.
TEST_F(AnalyticsRunTest, AKilledRunsEventsGoOutOnTheNextStart) {
    collector.down = true;
    {
        Game first(flags(), dir / "first.err");
        first.play(12);
        nlohmann::json a = first.ask("analytics");
        ASSERT_EQ(a["authorised"], true) << first.transcript();
        EXPECT_EQ(a["sent"], 0);
        // Events must be waiting while none counts as sent; these are what the second run has to
        // deliver.
        EXPECT_GE(a["queued"].get<int>(), 3);
        auto ids = a["lastEvents"];
        EXPECT_NE(std::find(ids.begin(), ids.end(), "OnGameLaunch"), ids.end()) << ids;
        EXPECT_NE(std::find(ids.begin(), ids.end(), "LevelStart_0"), ids.end()) << ids;
        // A kill in place of quit() means that only what has already reached the disk can survive.
        first.kill();
        EXPECT_EQ(first.transcript().find(gatest::kSecretKey), std::string::npos);
    }
    EXPECT_TRUE(collector.collector.accepted().empty());

    // The collector comes back before the second start, so that run can empty the queue from its
    // beginning.
    collector.down = false;
    Game second(flags(), dir / "second.err");
    second.play(20);
    nlohmann::json a = second.ask("analytics");
    // An empty queue together with a last status of 200 shows that the stored events were taken,
    // not dropped after an error.
    EXPECT_EQ(a["queued"], 0) << a;
    EXPECT_EQ(a["lastStatus"], 200) << a;
    EXPECT_EQ(second.quit(), 0);
    // Quitting ended the second session: its end waits in the queue for the next start.
    EXPECT_EQ(storedEvents(dir / "data" / "ga_events.sqlite"),
              (std::vector<std::string>{"session_end:2"}));
    // The configuration's local copy is the one file that may hold the secret key.
    for (const auto& entry : fs::recursive_directory_iterator(dir / "data")) {
        if (entry.is_regular_file() && entry.path().filename() != "AdsNetworkData.json") {
            EXPECT_EQ(read(entry.path()).find(gatest::kSecretKey), std::string::npos)
                << entry.path();
        }
    }

    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(collector.collector.refusals().empty()) << collector.collector.refusals().front();
    // Events are grouped by session in order of arrival. One without an "event_id" goes by its
    // category, which is how "user" gets into the lists.
    std::map<int, std::vector<std::string>> bySession;
    for (const nlohmann::json& e : collector.collector.accepted())
        bySession[e["session_num"].get<int>()].push_back(
            e.value("event_id", e["category"].get<std::string>()));
    // One session comes from the killed run and one from the second, so the session number must
    // have moved on across the kill.
    ASSERT_EQ(bySession.size(), 2u);
    for (auto& [num, ids] : bySession) {
        EXPECT_EQ(ids.front(), "user") << num;
        EXPECT_NE(std::find(ids.begin(), ids.end(), "OnGameLaunch"), ids.end()) << num;
        EXPECT_NE(std::find(ids.begin(), ids.end(), "LevelStart_0"), ids.end())
            << num << ": " << ::testing::PrintToString(ids);
    }
    for (const fs::path& p : {dir / "first.err", dir / "second.err"})
        EXPECT_EQ(read(p).find(gatest::kSecretKey), std::string::npos) << p;
    EXPECT_EQ(collector.collector.everythingSeen().find(gatest::kSecretKey), std::string::npos);
}

// The configuration still enables analytics and the collector is up, so the refused consent is
// what has to keep the game silent.
TEST_F(AnalyticsRunTest, DeniedConsentSendsNothing) {
    std::vector<std::string> f = flags();
    f.push_back("--consent");
    f.push_back("denied");
    Game game(f, dir / "denied.err");
    game.play(20);
    nlohmann::json a = game.ask("analytics");
    EXPECT_EQ(a["authorised"], false) << game.transcript();
    EXPECT_EQ(game.quit(), 0);
    // Init requests are counted along with event requests, so not even the opening exchange may
    // take place.
    EXPECT_EQ(collector.collector.initCount() + collector.collector.eventRequestCount(), 0);
}

}  // namespace
