// The offline queue: batched writes, oldest first, kept across a reopen, held to its caps.
#include "sdk/analytics/EventStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Context.h"
#include "tests/engine/platform/TempFolder.h"

using ga::EventStore;

namespace {

// Builds a JSON body of exactly `bytes` bytes. For bodyOf(60, 0) the front part has 44, the
// closing quote and brace take 2, and 14 x's fill the rest. A size too small for the frame gives
// the unpadded body, which is then longer than asked.
std::string bodyOf(size_t bytes, int n) {
    std::string b =
        "{\"category\":\"design\",\"event_id\":\"e" + std::to_string(n) + "\",\"pad\":\"";
    if (b.size() + 2 < bytes) b.append(bytes - b.size() - 2, 'x');
    return b + "\"}";
}

class EventStoreTest : public ::testing::Test {
  protected:
    bh::Context context;  // made first: the set-up below and the world run on it
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Debug); }
    void TearDown() override { bh::Log::setLevel(bh::LogLevel::Error); }
    bhtest::TempFolder dir;
    std::filesystem::path file() const { return dir.path() / "q.sqlite"; }
    // A failed ASSERT in here leaves only this helper, not the test that called it.
    void open(EventStore& s) {
        std::string error;
        ASSERT_TRUE(s.open(file(), error)) << error;
    }
};

TEST_F(EventStoreTest, WritesOnFlushAndKeepsOrderAcrossAReopen) {
    {
        EventStore s;
        open(s);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(s.add("design", "s1", 100 + i, bodyOf(60, i)));
        EXPECT_EQ(s.pendingCount(), 5u);
        EXPECT_EQ(s.storedCount(), 0);
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(s.storedCount(), 5);
        // The byte budget of 1 MiB is far above these small bodies, so the row limit of 3 decides.
        std::vector<EventStore::Row> rows = s.oldest(3, 1 << 20);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].clientTs, 100);
        EXPECT_EQ(rows[2].body, bodyOf(60, 2));
        // Removes the whole range of ids, both ends included: events 0 to 2 go, 3 and 4 stay.
        ASSERT_TRUE(s.remove(rows.front().id, rows.back().id));
        // No flush follows, yet the value is there after the reopen, so closing the store has to
        // write what is pending.
        EXPECT_TRUE(s.setState("user_id", "u-1"));
    }
    EventStore again;
    open(again);
    EXPECT_EQ(again.storedCount(), 2);
    EXPECT_EQ(again.oldest(10, 1 << 20).front().body, bodyOf(60, 3));
    EXPECT_EQ(again.state("user_id"), "u-1");
    EXPECT_EQ(again.state("missing", "d"), "d");
}

TEST_F(EventStoreTest, StateValuesAreReadBackAtOnceAndWrittenWithTheEvents) {
    EventStore s;
    open(s);
    // What another reader of the file (the next run) sees of the state table.
    auto onDisk = [&](const char* key) {
        // A second, read-only connection sees only what has been committed, unlike s.state(),
        // which also knows the pending values. "absent" comes back when there is no such row or
        // the file cannot be read.
        sqlite3* db = nullptr;
        std::string value = "absent";
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT value FROM state WHERE key = ?", -1, &q, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(q, 1, key, -1, SQLITE_STATIC);
                if (sqlite3_step(q) == SQLITE_ROW)
                    value = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
            }
            // The statement has to be finalized first, as sqlite3_close refuses to close a
            // connection that still has one open.
            sqlite3_finalize(q);
        }
        sqlite3_close(db);
        return value;
    };
    ASSERT_TRUE(s.setState("attempts:Level1", "1"));
    // A second value before the flush replaces the first, and only the last one reaches the file.
    ASSERT_TRUE(s.setState("attempts:Level1", "2"));
    ASSERT_TRUE(s.add("progression", "s1", 0, bodyOf(60, 0)));
    EXPECT_EQ(s.state("attempts:Level1"), "2");
    EXPECT_TRUE(s.hasPending());
    EXPECT_EQ(onDisk("attempts:Level1"), "absent") << "no transaction of its own";
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(s.hasPending());
    EXPECT_EQ(onDisk("attempts:Level1"), "2");
    EXPECT_EQ(s.state("attempts:Level1"), "2");
}

TEST_F(EventStoreTest, OldestStopsAtTheByteBudgetButGivesAtLeastOne) {
    EventStore s;
    open(s);
    for (int i = 0; i < 10; ++i) s.add("design", "s1", 0, bodyOf(1000, i));
    s.flush();
    // Three bodies of 1000 bytes fit into 3500; a fourth would make 4000.
    EXPECT_EQ(s.oldest(500, 3500).size(), 3u);
    // One event is returned even though it exceeds the budget. Otherwise a single large event at
    // the front would block the queue for good.
    EXPECT_EQ(s.oldest(500, 10).size(), 1u);
    EXPECT_EQ(s.oldest(4, 1 << 20).size(), 4u);
}

TEST_F(EventStoreTest, AboveSixMiBOnlySessionEventsAreTaken) {
    EventStore s;
    open(s);
    s.setCurrentSession("now");
    int accepted = 0;
    // 8000 bodies of 1024 bytes are 8,192,000 bytes, more than the 6,291,456 of 6 MiB, so some
    // must be refused. Nothing is flushed in between, so the cap has to count pending events too.
    for (int i = 0; i < 8000; ++i) accepted += s.add("design", "now", 0, bodyOf(1024, i));
    EXPECT_LT(accepted, 8000);
    EXPECT_GT(s.refusedCount(), 0);
    EXPECT_LE(s.bytes(), EventStore::kMaxBytes);
    EXPECT_TRUE(s.add("session_end", "now", 0, bodyOf(300, 0)));
    EXPECT_TRUE(s.add("user", "now", 0, bodyOf(300, 1)));
    // An error is refused like a design event, although it is no larger than the two just taken.
    EXPECT_FALSE(s.add("error", "now", 0, bodyOf(300, 2)));
    ASSERT_TRUE(s.flush());
    // Only the current session is stored: nothing older to trim.
    EXPECT_EQ(s.trimmedCount(), 0);
    EXPECT_EQ(s.storedCount(), accepted + 2);
    // Once the session changes, the write after it trims the one before.
    s.setCurrentSession("next");
    ASSERT_TRUE(s.add("user", "next", 0, bodyOf(300, 3)));
    ASSERT_TRUE(s.flush());
    // The earlier session goes as a whole, including its session_end and "user", and only the new
    // event remains.
    EXPECT_EQ(s.trimmedCount(), accepted + 2);
    EXPECT_EQ(s.storedCount(), 1);
}

TEST_F(EventStoreTest, AboveFiveMiBTheOldestSessionsGo) {
    EventStore s;
    open(s);
    // Sessions of 1.8 MiB each: the third passes 5 MiB and the first goes; the fourth (the
    // current one) passes it again and the second goes.
    const int perSession = 1843;
    // A session is about 1,887,000 bytes. Two stay below the 5,242,880 of 5 MiB and three pass it,
    // so each flush from the third on removes one session.
    for (const char* session : {"old1", "old2", "old3", "now"}) {
        s.setCurrentSession(session);
        // The session name is added after the JSON, so the body left at the front tells which
        // session survived.
        for (int i = 0; i < perSession; ++i) s.add("design", session, 0, bodyOf(1024, i) + session);
        ASSERT_TRUE(s.flush());
        EXPECT_LE(s.bytes(), EventStore::kTrimBytes) << session;
    }
    EXPECT_EQ(s.trimmedCount(), 2 * perSession);
    EXPECT_EQ(s.storedCount(), 2 * perSession);
    EXPECT_EQ(s.oldest(1, 1 << 20).front().body, bodyOf(1024, 0) + "old3");
}

TEST_F(EventStoreTest, AnUnreadableFileIsKeptAsideAndANewQueueStarts) {
    // One page of a letter is no SQLite database. Opening must still succeed, with an empty queue.
    dir.write("q.sqlite", std::string(4096, 'z'));
    bhtest::LogCapture log;
    EventStore s;
    open(s);
    EXPECT_EQ(s.storedCount(), 0);
    EXPECT_TRUE(s.add("user", "s", 0, bodyOf(50, 0)));
    EXPECT_TRUE(s.flush());
    EXPECT_EQ(dir.filesStartingWith("q.sqlite.corrupt-").size(), 1u);
    EXPECT_TRUE(log.contains("kept aside"));
}

TEST_F(EventStoreTest, AFileCutInsideItsLastPageIsKeptAsideNotReadWithZeroedBytes) {
    {
        EventStore s;
        open(s);
        // 40 bodies of 300 bytes are 12,000 bytes, so the file spans several pages and the cut
        // below hits only the last one.
        for (int i = 0; i < 40; ++i) EXPECT_TRUE(s.add("design", "s", i, bodyOf(300, i)));
        ASSERT_TRUE(s.flush());
    }
    // Without a write-ahead log beside it, SQLite cannot restore the cut page from there, and the
    // main file has to stand alone.
    std::filesystem::remove(dir.path() / "q.sqlite-wal");
    std::filesystem::remove(dir.path() / "q.sqlite-shm");
    std::string whole = dir.read("q.sqlite");
    ASSERT_GT(whole.size(), 4096u);
    // One byte less is enough: the file no longer ends on a page boundary.
    dir.write("q.sqlite", whole.substr(0, whole.size() - 1));
    EventStore s;
    open(s);
    EXPECT_EQ(s.storedCount(), 0);
    auto kept = dir.filesStartingWith("q.sqlite.corrupt-");
    ASSERT_EQ(kept.size(), 1u);
    // The file set aside keeps its bytes exactly as they were found.
    EXPECT_EQ(dir.read(kept[0]), whole.substr(0, whole.size() - 1));
}

}  // namespace
