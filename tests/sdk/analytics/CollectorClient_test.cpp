// The collector client against a collector that checks every request as the real service does,
// over HTTPS on 127.0.0.1.
#include "sdk/analytics/CollectorClient.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include "tests/sdk/analytics/CollectorFixture.h"

using namespace gatest;

namespace {

// Opened in binary so the search for the key sees the bytes exactly as stored. A file that cannot
// be opened reads as an empty string.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CollectorTest, InitThenEventsWithEveryAnnotationAndTheServerClock) {
    startAndInit();
    EXPECT_EQ(collector.collector.initCount(), 1);
    // Starting the session has already queued a "user" event, so these four calls make five events
    // in one batch, with "user" at index 0.
    client->design("Ads:inter:requested");
    client->design("Player_Upgraded_in_Level_0", 1.0);
    client->progression(ga::ProgressionStatus::Complete, "LevelComplete0");
    client->error(ga::ErrorSeverity::Critical, "Dispatcher : boom");
    tick(0);
    EXPECT_TRUE(collector.collector.refusals().empty()) << collector.collector.refusals().front();
    std::vector<nlohmann::json> got = collector.collector.accepted();
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0]["category"], "user");
    EXPECT_EQ(got[1]["event_id"], "Ads:inter:requested");
    EXPECT_EQ(got[2]["value"], 1.0);
    EXPECT_EQ(got[3]["event_id"], "Complete:LevelComplete0");
    // A Complete with no Start before it still counts as the first attempt.
    EXPECT_EQ(got[3]["attempt_num"], 1);
    EXPECT_EQ(got[4]["severity"], "critical");
    // The equality is exact only because both ticks so far moved the clocks by 0 s. The loop
    // includes the "user" event, which was recorded before the init answer brought the collector's
    // time.
    for (const nlohmann::json& e : got) {
        // Recorded at the local time, sent on the collector's clock.
        EXPECT_EQ(e["client_ts"], kServerUnixTime);
        EXPECT_EQ(e["session_id"], client->annotations().sessionId);
        EXPECT_EQ(e["session_num"], 1);
        EXPECT_EQ(e["build"], "test-1");
    }
    EXPECT_EQ(client->stats().sent, 5);
    EXPECT_EQ(client->stats().queued, 0);
    EXPECT_EQ(client->stats().lastStatus, 200);
}

TEST_F(CollectorTest, ABacklogOf1200GoesOutAs500500And200OverThreeTicks) {
    startAndInit();
    for (int i = 1; i < 1200; ++i) client->design("Backlog:e" + std::to_string(i));  // + "user"
    // A bare update without settle(): no answer is waited for, so all 1200 events still count as
    // queued when the numbers are read.
    client->update(now);
    EXPECT_EQ(client->stats().queued, 1200);
    // The driver shows the last ten recorded.
    const std::deque<std::string> lastTen = client->stats().lastEventIds;
    ASSERT_EQ(lastTen.size(), 10u);
    EXPECT_EQ(lastTen.front(), "Backlog:e1190");
    EXPECT_EQ(lastTen.back(), "Backlog:e1199");
    tick(0);
    EXPECT_EQ(collector.collector.acceptedBatches(), (std::vector<size_t>{500}));
    // The clock starts at 100 s and the first batch goes out there. At 104 s nothing is sent, at
    // 108 s the second batch goes, and at 116 s the last 200.
    tick(4);  // not yet due
    EXPECT_EQ(collector.collector.acceptedBatches().size(), 1u);
    tick(4);
    tick(8);
    EXPECT_EQ(collector.collector.acceptedBatches(), (std::vector<size_t>{500, 500, 200}));
    EXPECT_EQ(client->stats().queued, 0);
    std::vector<nlohmann::json> got = collector.collector.accepted();
    ASSERT_EQ(got.size(), 1200u);
    EXPECT_EQ(got[1]["event_id"], "Backlog:e1");
    // With "user" at index 0, event e1 sits at index 1 and e1199 at 1199. The count of 1200
    // together with both ends shows that none was lost or repeated between the batches.
    EXPECT_EQ(got[1199]["event_id"], "Backlog:e1199");  // in order, none twice
}

TEST_F(CollectorTest, BatchesStayUnderOneMegabyte) {
    startAndInit();
    const std::string message(8000, 'm');
    // The 401 events would fit in one batch by count, since up to 500 may go together. Only the
    // byte limit can split them here.
    for (int i = 0; i < 400; ++i) client->error(ga::ErrorSeverity::Warning, message);
    // Each tick of 8 s makes one batch due. The bound of six ends the test when a batch gets stuck
    // instead of looping for ever.
    for (int t = 0; t < 6 && client->stats().queued > 0; ++t) tick(8);
    EXPECT_EQ(client->stats().queued, 0);
    EXPECT_TRUE(collector.collector.refusals().empty());
    EXPECT_GE(collector.collector.acceptedBatches().size(), 4u);  // 3.2 MB in pieces under 1 MB
    EXPECT_EQ(collector.collector.accepted().size(), 401u);
}

// One row of the table below: what the collector is told to answer, and what the client's queue,
// its log and the collector must show afterwards.
struct Answer {
    const char* name;
    int status;          ///< scripted status; 0: the connection is cut; 200: slow but normal
    double delay;        ///< seconds before the scripted answer
    bool kept;           ///< the batch stays queued for the next tick
    const char* logged;  ///< part of the one warning line, or "" for none
    size_t collected;    ///< events the collector took in the end (twice when it answered late)
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Answer& c, std::ostream* os) {
    *os << c.name;
}

class CollectorAnswers : public CollectorTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(CollectorAnswers, DecideWhatHappensToTheBatch) {
    const Answer& a = GetParam();
    startAndInit();
    // Nine events and the session's "user" make the ten that the checks below count.
    for (int i = 0; i < 9; ++i) client->design("Answer:e" + std::to_string(i));
    client->update(now);
    if (a.status == 0)
        collector.down = true;
    else if (a.status == 400)
        collector.collector.scriptEvents(400, 0, R"({"errors":["event_id: bad"]})");
    else
        collector.collector.scriptEvents(a.status, a.delay);
    // Drops the lines logged up to here, so that the count below covers the answer to the batch
    // alone.
    log.lines.clear();
    tick(0);
    // The collector comes back before the second tick, so a kept batch has somewhere to go.
    collector.down = false;
    EXPECT_EQ(client->stats().queued, a.kept ? 10 : 0) << client->stats().lastOutcome;
    // The fixture sets a request timeout of 2 s. A delay of 4 s therefore ends with no status at
    // all, recorded as 0 like a cut connection, while a delay of 0.5 s still yields 200.
    EXPECT_EQ(client->stats().lastStatus, a.delay > 2 || a.status == 0 ? 0 : a.status);
    // A 2xx answer counts as sent only when it arrived in time. The row with the 4 s delay has
    // status 200 but is kept, so its sent count must still be 0.
    const bool taken = a.status == 200 || a.status == 204;
    EXPECT_EQ(client->stats().sent, taken && !a.kept ? 10 : 0);
    if (*a.logged) {
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(a.logged), std::string::npos) << log.lines[0];
    } else {
        EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    }
    // The next tick: a kept batch goes out now, a dropped one never does.
    tick(8);
    EXPECT_EQ(client->stats().queued, 0);
    // Accepted and sent can differ. After the timeout the collector has taken the ten events once
    // already and takes them again on the retry, which gives 20. A scripted 204 clears the
    // client's queue although the collector records none, which gives 0.
    EXPECT_EQ(collector.collector.accepted().size(), a.collected);
}

// The last argument turns each row's name into the test name, so names may hold only letters,
// digits and underscores and must differ from each other.
INSTANTIATE_TEST_SUITE_P(
    Statuses, CollectorAnswers,
    ::testing::Values(Answer{"ok_slowly_within_the_timeout", 200, 0.5, false, "", 10},
                      Answer{"no_content", 204, 0, false, "", 0},
                      Answer{"no_answer", 0, 0, true, "", 10},
                      Answer{"slower_than_the_timeout", 200, 4, true, "", 20},
                      Answer{"bad_request_logs_the_reason", 400, 0, false, "event_id: bad", 0},
                      Answer{"unauthorised", 401, 0, false, "401", 0},
                      Answer{"too_large", 413, 0, false, "413", 0},
                      Answer{"server_error", 500, 0, false, "500", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollectorTest, ARefusedInitSendsNoEventsAndKeepsThemForALaterRun) {
    // The script covers one init answer, so the second run further down is accepted without
    // changing anything on the collector.
    collector.collector.scriptInit(401);
    start();
    client->design("Kept:one");
    tick(0);
    // Two full intervals pass and the init count stays at 1: a 401 ends the attempts for this run,
    // unlike a missing answer, which is tried again.
    tick(8);
    tick(8);
    EXPECT_EQ(collector.collector.initCount(), 1);
    EXPECT_EQ(collector.collector.eventRequestCount(), 0);
    EXPECT_TRUE(client->stats().refused);
    EXPECT_TRUE(log.contains("init refused: 401"));
    // Stopping ends the session and leaves its session_end in the queue file. The next client
    // opens the same file, which is how it comes to send the events of both runs.
    client->stop(now);

    // The next run, with the keys accepted, sends both runs' events.
    client = std::make_unique<ga::CollectorClient>(*transport, [this] { return unixNow; });
    startAndInit();
    tick(0);
    std::vector<nlohmann::json> got = collector.collector.accepted();
    ASSERT_EQ(got.size(), 4u);  // user, Kept:one, session_end, user
    EXPECT_EQ(got[1]["event_id"], "Kept:one");
    EXPECT_EQ(got[2]["category"], "session_end");
    // Stored events keep the session they were recorded in, even when a later run sends them.
    EXPECT_NE(got[0]["session_id"], got[3]["session_id"]);
    EXPECT_EQ(got[3]["session_num"], 2);
}

TEST_F(CollectorTest, NoInitAnswerIsTriedAgainAtTheNextInterval) {
    // With the collector down the first init gets no answer. It is back up before 4 s have passed,
    // yet the retry waits until 8 s after the first attempt.
    collector.down = true;
    start();
    tick(0);
    EXPECT_FALSE(client->stats().initialised);
    collector.down = false;
    tick(4);
    // Still 0, because the attempt made while the collector was down never reached it and the next
    // one is not due.
    EXPECT_EQ(collector.collector.initCount(), 0);
    tick(4);
    EXPECT_TRUE(client->stats().initialised);
}

TEST_F(CollectorTest, ALongPauseEndsTheSessionAndAShortOneDoesNot) {
    startAndInit();
    client->pause(true, now);
    // The fixture's clock is moved by hand here, not through tick(), so no update runs while the
    // game is paused.
    now += 5;
    client->pause(false, now);
    const std::string first = client->annotations().sessionId;
    EXPECT_EQ(client->annotations().sessionId, first);
    client->pause(true, now);
    now += 60;
    client->pause(false, now);
    EXPECT_NE(client->annotations().sessionId, first);
    // Number 2 after both pauses means that only the 60 s one opened a new session.
    EXPECT_EQ(client->annotations().sessionNum, 2);
    tick(0);  // the new session's init
    tick(0);
    std::vector<nlohmann::json> got = collector.collector.accepted();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1]["category"], "session_end");
    // The session began at 100 s and the long pause at 105 s. The 5 s of the short pause count as
    // play, the 60 s of the long one do not.
    EXPECT_EQ(got[1]["length"], 5);  // up to the start of the long pause
    EXPECT_EQ(got[1]["session_id"], first);
    EXPECT_EQ(got[2]["category"], "user");
    // Each session makes its own init, so the first tick after the pause carries no events and a
    // second one is needed to send them.
    EXPECT_EQ(collector.collector.initCount(), 2);
}

TEST_F(CollectorTest, AnInitAnsweredAfterItsSessionEndedIsNotTakenForTheNextOne) {
    collector.collector.scriptInit(200, 1.0);  // a slow but normal answer
    start();
    // A plain update leaves the request in flight, where tick() would wait for the answer. The
    // pause must end the session while the client is still busy.
    client->update(now);
    ASSERT_TRUE(client->busy());
    const std::string first = client->annotations().sessionId;
    client->pause(true, now);
    now += 60;
    client->pause(false, now);
    // The answer to the first session's init arrives here. It must not mark the second session as
    // initialised, since that session has not asked yet.
    settle();
    EXPECT_FALSE(client->stats().initialised);
    tick(0);
    EXPECT_TRUE(client->stats().initialised);
    EXPECT_EQ(collector.collector.initCount(), 2);
    tick(0);
    std::vector<nlohmann::json> got = collector.collector.accepted();
    ASSERT_EQ(got.size(), 3u);  // the first session's user and end, the second's user
    EXPECT_EQ(got[1]["session_id"], first);
    EXPECT_NE(got[2]["session_id"], first);
}

// Run by the test below in a process of its own: records events, lets one frame write them, and
// is killed before any send. It is started by exec, not left in a forked copy of the test,
// because the copy would inherit the fixture's server thread and, under the sanitizer, could
// stop for ever on an allocator lock that thread held at the fork.
TEST_F(CollectorTest, DISABLED_KilledBetweenQueueingAndSending) {
    // The variable names the queue file. Without it the test skips, so running all disabled tests
    // by hand kills nothing.
    const char* queue = std::getenv("BH_KILLED_QUEUE");
    if (!queue) GTEST_SKIP() << "started only by AKillBetweenQueueingAndSendingLosesNothing";
    ga::CollectorSettings s = settings();
    s.url = "https://127.0.0.1:9";  // nothing is sent from here
    // Takes the request and never calls back, so the client can get no outcome and nothing leaves
    // the queue.
    struct Never : ga::CollectorTransport {
        void post(Request, Done) override {}
    } never;
    ga::CollectorClient doomed(never, [] { return kLocalUnixTime; });
    std::string error;
    // The parent accepts only death by SIGKILL, so the exit codes just tell in its failure message
    // what went wrong: 3 when the queue did not start, 4 when the process outlived the kill.
    if (!doomed.start(queue, s, 0, error)) _exit(3);
    for (int i = 0; i < 50; ++i) doomed.design("Killed:e" + std::to_string(i));
    doomed.update(0);
    // SIGKILL cannot be caught and runs no destructors, so the file holds just what the single
    // update above wrote.
    kill(getpid(), SIGKILL);
    _exit(4);
}

TEST_F(CollectorTest, AKillBetweenQueueingAndSendingLosesNothing) {
    // Everything the child needs is made before the fork: after it, only exec.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    // The same path that start() opens later, so this test's own client takes over the killed
    // run's queue.
    env.push_back("BH_KILLED_QUEUE=" + (dir.path() / "q.sqlite").string());
    // These pointers lead into the strings of env, so they are collected only once env is
    // complete. A later push_back could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // The running test binary itself, started again with a filter that picks the one test above.
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=CollectorTest.DISABLED_KilledBetweenQueueingAndSending";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    fflush(nullptr);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        execve(self.c_str(), argv, envp.data());
        // Reached only when execve fails. _exit leaves without running the parent's exit handlers
        // in the copy, and the check on the wait status then fails with 127 in it.
        _exit(127);
    }
    int status = 0;
    // Waiting first makes sure the child is gone before this process opens the same queue file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    startAndInit();
    tick(0);
    std::vector<nlohmann::json> got = collector.collector.accepted();
    // There is no session_end between the runs, since the killed one had no chance to record it.
    ASSERT_EQ(got.size(), 52u);  // the killed run's user and 50 events, then this run's user
    EXPECT_EQ(got[1]["event_id"], "Killed:e0");
    EXPECT_EQ(got[50]["event_id"], "Killed:e49");
    // The session count is kept in the queue file, so it goes on from the killed run's 1.
    EXPECT_EQ(got[51]["session_num"], 2);
}

TEST_F(CollectorTest, AnHourWithTheCollectorDownStaysInTheCapAndDrainsAfter) {
    startAndInit();
    collector.down = true;
    // An hour of busy play: 12 events a second, a frame write every two seconds, and a long
    // pause every ten minutes.
    int64_t recorded = 1;
    // The largest store size seen after any tick. Checking only the final size would miss a peak
    // in between.
    int64_t most = 0;
    // 1800 steps of 24 events are 43,200. Six pauses add two each and the first "user" one more,
    // so 43,213 are recorded in all.
    for (int second = 2; second <= 3600; second += 2) {
        for (int i = 0; i < 24; ++i, ++recorded)
            client->design("Hour:s" + std::to_string(second) + ":" + std::to_string(i) +
                           ":padding padding padding padding padding");
        if (second % 600 == 0) {
            client->pause(true, now);
            now += 30;
            client->pause(false, now);
            // A long pause records a session_end for the old session and a "user" for the new one.
            recorded += 2;
        }
        tick(2);
        most = std::max(most, client->stats().storeBytes);
    }
    EXPECT_LE(most, ga::EventStore::kMaxBytes + 4096);
    const int64_t waiting = client->stats().queued;
    // A lower bound as well, so that a store which threw nearly everything away would not pass.
    EXPECT_GT(client->stats().storeBytes, 2 * 1024 * 1024);
    EXPECT_LT(waiting, recorded);  // the cap held: not everything was kept
    // Nothing was delivered during the hour, so whatever is not waiting must have been counted as
    // dropped.
    EXPECT_EQ(client->stats().dropped, recorded - waiting) << "every event kept or counted";
    EXPECT_EQ(collector.collector.accepted().size(), 0u);

    collector.down = false;
    int ticks = 0;
    // At up to 500 events a tick, 200 ticks have room for 100,000, well above what was recorded.
    // The limit only ends a drain that is stuck.
    while (client->stats().queued > 0 && ticks < 200) {
        tick(8);
        ++ticks;
    }
    EXPECT_EQ(client->stats().queued, 0);
    EXPECT_TRUE(collector.collector.refusals().empty()) << collector.collector.refusals().front();
    EXPECT_EQ(static_cast<int64_t>(collector.collector.accepted().size()), waiting);
    for (size_t b : collector.collector.acceptedBatches()) EXPECT_LE(b, 500u);
}

TEST_F(CollectorTest, TheSecretKeyIsNeverSentLoggedOrStored) {
    std::vector<std::string> every;  // debug lines too
    // The sink writes into a local vector by reference, so it has to be removed before the test
    // returns.
    const int sink = bh::Log::addSink(
        [&](bh::LogLevel, std::string_view line) { every.emplace_back(line); }, true);
    // The first batch is refused on purpose, so the lines logged about a refusal are searched for
    // the key too.
    collector.collector.scriptEvents(400, 0, R"({"errors":["refused"]})");
    startAndInit();
    client->design("Refused:batch");
    tick(0);
    client->design("Mended:with=sign");
    client->design("Secret:check");
    client->error(ga::ErrorSeverity::Error, "an error");
    tick(0);
    tick(8);
    // Stopped before the folder is read, so the search includes what stopping writes.
    client->stop(now);
    bh::Log::removeSink(sink);
    // "user" and Refused:batch went with the refused batch. The three recorded after it arrive,
    // and the session_end from stop() stays in the file.
    EXPECT_EQ(collector.collector.accepted().size(), 3u);
    EXPECT_EQ(collector.collector.everythingSeen().find(kSecretKey), std::string::npos);
    // Shows that the sink really received more than the ordinary capture; otherwise the search
    // through debug lines would prove nothing.
    EXPECT_GT(every.size(), log.lines.size());
    for (const std::string& line : every) EXPECT_EQ(line.find(kSecretKey), std::string::npos);
    for (auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(readAll(entry.path()).find(kSecretKey), std::string::npos) << entry.path();
}

TEST_F(CollectorTest, BrokenNamesAreMendedOrDroppedWithOneWarningAndNeverSentToBeRefused) {
    startAndInit();
    // Starting may log lines of its own. From here on, mending must be silent and each dropped
    // event must give one line.
    log.lines.clear();
    client->design("Ads:rwd:code=204,no fill");
    client->design(std::string(100, 'x') + ":Caf\xC3\xA9");
    client->design("Ads:rwd:applovin:Failed_errorCode:-1:x");
    client->progression(ga::ProgressionStatus::Start, "World:Level:Stage:Extra");
    client->error(ga::ErrorSeverity::Warning, std::string(9000, 'm'));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    // None of these four can be mended: a name with no part left, a value that is not a number,
    // and a status and a severity that are undefined.
    client->design(":::");
    client->design("Score", std::numeric_limits<double>::quiet_NaN());
    client->progression(ga::ProgressionStatus::Undefined, "LevelComplete0");
    client->error(ga::ErrorSeverity::Undefined, "no severity");
    EXPECT_EQ(log.lines.size(), 4u) << "one warning for each event dropped";
    EXPECT_EQ(client->stats().dropped, 4);
    tick(0);
    EXPECT_TRUE(collector.collector.refusals().empty()) << collector.collector.refusals().front();
    std::vector<nlohmann::json> got = collector.collector.accepted();
    ASSERT_EQ(got.size(), 6u);  // user and the five mended ones
    EXPECT_EQ(got[1]["event_id"], "Ads:rwd:code_204_no fill");
    // The first part is cut from 100 signs to 64, and the two bytes of the accented letter become
    // a single underscore.
    EXPECT_EQ(got[2]["event_id"], std::string(64, 'x') + ":Caf_");
    EXPECT_EQ(got[3]["event_id"], "Ads:rwd:applovin:Failed_errorCode:-1_x");
    // A progression has room for three parts after its status, so the fourth is joined to the
    // third.
    EXPECT_EQ(got[4]["event_id"], "Start:World:Level:Stage_Extra");
    // The 9000-byte message is shortened to 8192 and still sent.
    EXPECT_EQ(got[5]["message"].get<std::string>().size(), 8192u);
}

TEST_F(CollectorTest, SettingsTheCollectorWouldRefuseStartNothing) {
    ga::CollectorSettings s = settings();
    std::string error;
    s.url = "http://127.0.0.1:1";
    // Calls the client directly, because the fixture's start() asserts success.
    EXPECT_FALSE(client->start(dir.path() / "q.sqlite", s, now, error));
    EXPECT_EQ(error, "the collector URL must be https");
    s = settings();
    s.gameKey = "short";
    EXPECT_FALSE(client->start(dir.path() / "q.sqlite", s, now, error));
    // Settings are checked before the queue is opened, so neither attempt leaves a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "q.sqlite"));
}

}  // namespace
