// Answers a collector should never give, and queue rows the client never wrote, met by the
// client without a crash and without losing the events that are whole (each found by fuzzing).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>

#include "engine/core/Context.h"
#include "sdk/analytics/CollectorClient.h"
#include "sdk/analytics/Gzip.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// Answers inside post itself: done runs before post returns, so no waiting or threads are
// involved. Each request gets status 200, and what differs is the URL: one ending in /init
// receives initBody, while the body of any other is unpacked and kept in arrival order.
class ScriptedCollectorAnswers : public ga::CollectorTransport {
  public:
    void post(Request request, Done done) override {
        Response r;
        r.answered = true;
        r.status = 200;
        if (request.url.ends_with("/init")) {
            r.body = initBody;
        } else {
            std::string plain;
            // Unpacking is capped at 16 MiB. A body that does not unpack is still answered 200 but
            // leaves no entry in batches, so a test notices it only as missing events.
            if (ga::Gzip::decompress(request.body, plain, 16u << 20)) batches.push_back(plain);
        }
        done(std::move(r));
    }
    std::string initBody = R"({"enabled":true,"server_ts":1700000000})";
    std::deque<std::string> batches;
};

class UnusualCollectorInput : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so this one also outlives the folder and the
    // transport below.
    bh::Context context;  // made first
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Off); }
    // The level is not part of the fixture object, so it has to be put back by hand, also after a
    // test that raised it to Warning.
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }
    ga::CollectorSettings settings() const {
        ga::CollectorSettings s;
        s.url = "https://collector.invalid";
        s.gameKey = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
        s.secretKey = "Zq1sD1aM9zU1xU1vL0eQ2dV0uY1mX0gE4xN9lJ5v";
        s.build = "test";
        return s;
    }
    // The result is returned as well as expected, so that a test can stop with ASSERT_TRUE. The
    // file name is the same each time: a second client in one test opens the queue the first one
    // left.
    bool start(ga::CollectorClient& client) {
        std::string error;
        bool ok = client.start(dir.path() / "q.sqlite", settings(), 0, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    bhtest::TempFolder dir;
    ScriptedCollectorAnswers collector;
};

TEST_F(UnusualCollectorInput, AnInitAnswerOfTheWrongShapeNeitherCrashesNorTurnsAnalyticsOff) {
    struct Case {
        const char* body;
        bool initialised;
        bool enabled;
    };
    // Only a real JSON false turns analytics off; "yes" and 0 count as enabled. A server_ts at
    // either end of the int64 range, or given as a string, leaves the client uninitialised but
    // still enabled.
    const Case cases[] = {
        {R"({"enabled":"yes","server_ts":1700000000})", true, true},
        {R"({"enabled":0,"server_ts":1700000000})", true, true},
        {R"({"enabled":false,"server_ts":1700000000})", false, false},
        {R"({"server_ts":9223372036854775807})", false, true},
        {R"({"server_ts":-9223372036854775808})", false, true},
        {R"({"server_ts":"1700000000"})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        collector.initBody = c.body;
        ga::CollectorClient client(collector, [] { return int64_t{1700000000}; });
        ASSERT_TRUE(start(client));
        client.update(1);
        EXPECT_EQ(client.stats().initialised, c.initialised);
        EXPECT_EQ(client.stats().enabled, c.enabled);
        // Stopped before the next case opens the same q.sqlite.
        client.stop(2);
    }
}

TEST_F(UnusualCollectorInput, DamagedQueueRowsAreDroppedUnsentAndTheWholeOnesGo) {
    {
        // This client runs only to create the events table, which the INSERT below needs.
        ga::CollectorClient client(collector, [] { return int64_t{1700000000}; });
        ASSERT_TRUE(start(client));
        client.stop(0);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "q.sqlite").c_str(), &db), SQLITE_OK);
    // Two rows are whole. The others have an empty body, an object without fields, JSON cut off in
    // the middle, and the lowest int64 as time. Damaged rows stand before and between the whole
    // ones, so a client that gave up at the first bad row would never send whole:2.
    const char* rows =
        "INSERT INTO events(session, category, client_ts, body) VALUES"
        " ('s', 'design', 1700000000, ''),"
        " ('s', 'design', 1700000000, '{}'),"
        " ('s', 'design', 1700000000, '{\"event_id\":\"whole:1\"}'),"
        " ('s', 'design', 1700000000, '{\"cut'),"
        " ('s', 'design', -9223372036854775808, '{\"event_id\":\"bad:time\"}'),"
        " ('s', 'design', 1700000001, '{\"event_id\":\"whole:2\"}');";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the client opens the same file, so no second connection is left on it.
    sqlite3_close(db);

    ga::CollectorClient client(collector, [] { return int64_t{1700000000}; });
    ASSERT_TRUE(start(client));
    // Updates at 10, 20, 30 and 40 seconds leave room for the init and the sending; the stop at 50
    // keeps the time rising.
    for (int i = 1; i <= 4; ++i) client.update(10.0 * i);
    // Joined into one string so that the checks do not depend on how the events were split into
    // batches.
    std::string sent;
    for (const std::string& b : collector.batches) sent += b;
    EXPECT_NE(sent.find("whole:1"), std::string::npos);
    EXPECT_NE(sent.find("whole:2"), std::string::npos);
    EXPECT_EQ(sent.find("bad:time"), std::string::npos);
    EXPECT_EQ(sent.find("{\"cut"), std::string::npos);
    EXPECT_EQ(client.store().storedCount(), 0) << "the damaged rows went with the batch";
    client.stop(50);
}

TEST_F(UnusualCollectorInput, AStateTableThatRefusesValuesHoldsBackNoEvents) {
    // Made before the client has ever started, so the client finds this state table already in
    // place.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "q.sqlite").c_str(), &db), SQLITE_OK);
    // Takes a session number but not a user id.
    const char* schema =
        "CREATE TABLE state(key TEXT PRIMARY KEY, value TEXT NOT NULL CHECK(length(value) < 3));";
    // The CHECK allows at most two characters: "1" is stored, while an insert of "abc" fails.
    ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // SetUp turned logging off, and the warning counted below has to get through.
    bh::Log::setLevel(bh::LogLevel::Warning);
    // Declared before the client, so it captures from the client's start until after its
    // destruction.
    bhtest::LogCapture log;
    ga::CollectorClient client(collector, [] { return int64_t{1700000000}; });
    ASSERT_TRUE(start(client));
    client.design("kept:1");
    for (int i = 1; i <= 3; ++i) client.update(10.0 * i);
    std::string sent;
    for (const std::string& b : collector.batches) sent += b;
    EXPECT_NE(sent.find("\"category\":\"user\""), std::string::npos);
    EXPECT_NE(sent.find("kept:1"), std::string::npos);
    EXPECT_EQ(client.store().storedCount(), 0);
    // One line for the start, an event and three updates together: the failed write is not
    // reported again on each update.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.contains("state not written"));
    client.stop(40);
}

}  // namespace
