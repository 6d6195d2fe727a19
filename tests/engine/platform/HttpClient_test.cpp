// HTTP requests against a local HTTPS server: every outcome a caller must tell apart, the safety
// rules (verification, https only, redirects, the body cap) and the main-thread callbacks.
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/core/World.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Threads of this process (one entry each under /proc/self/task).
size_t threadCount() {
    size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

// Records what one callback delivered. The initial values stand for "never called": no real frame
// is -1, and a default thread id belongs to no running thread.
struct Outcome {
    bool called = false;
    // The flag is what the loops wait for, while the count reveals a callback that ran twice.
    int calls = 0;
    bh::HttpResponse response;
    std::thread::id thread;
    int64_t frame = -1;
};

class HttpClientTest : public ::testing::Test {
  protected:
    /// Ticks frames (pausing for network activity between them) until `done`, at most `limit`
    /// real seconds.
    bool tickUntil(const std::function<bool()>& done, double limit = 15) {
        auto deadline = Clock::now() + std::chrono::duration<double>(limit);
        // The condition is tested before the clock, so an outcome that arrives in the last pass
        // still counts, and no frame runs if it already holds.
        while (!done()) {
            if (Clock::now() > deadline) return false;
            // Callbacks run inside the tick, so waiting alone would never deliver anything. The
            // wait that follows only gives the network time between frames.
            world.tick(1.0 / 60.0);
            http.wait(5);
        }
        return true;
    }
    // The callback keeps a reference to the outcome and to the fixture, so both must live until
    // the request has ended or been cancelled.
    bh::HttpClient::Callback recordInto(Outcome& o) {
        return [this, &o](bh::HttpResponse r) {
            o.called = true;
            ++o.calls;
            o.response = std::move(r);
            o.thread = std::this_thread::get_id();
            o.frame = world.time().frameCount;
        };
    }
    // Sends one request and drives frames until its callback has run, which lets a test read like
    // a blocking call.
    Outcome fetch(bh::HttpRequest request) {
        Outcome o;
        http.send(std::move(request), recordInto(o));
        EXPECT_TRUE(tickUntil([&] { return o.called; })) << "no outcome in time";
        return o;
    }
    bh::HttpRequest to(const std::string& path) {
        bh::HttpRequest r;
        r.url = server.url(path);
        r.caFile = server.caFile();
        // Well below the 15 seconds of tickUntil, so a request that hangs ends with its own
        // time-out and a readable error.
        r.timeoutSeconds = 5;
        return r;
    }

    bh::World world;
    // Members are built in the order they are declared, so the world must stand above this
    // reference to one of its systems.
    bh::HttpClient& http = world.system<bh::HttpClient>();
    bhtest::TestHttpsServer server;
};

TEST_F(HttpClientTest, OutcomesOfEachKindOfAnswer) {
    server.answer("/ok", bhtest::reply(200, "hello"));
    server.answer("/fail", bhtest::reply(500, "oops"));
    // Three seconds of delay against a time-out of half a second below leave a wide margin on a
    // slow machine.
    server.answer("/slow", bhtest::reply(200, "late").delayed(3));
    server.answer("/drop", bhtest::dropConnection());
    server.answer("/big", bhtest::reply(200, std::string(64 * 1024, 'x')));
    // A chunked answer doesn't announce its length, so the cap can't be checked from a header and
    // has to be applied to the bytes as they arrive.
    server.answer("/big-chunked", bhtest::reply(200, std::string(64 * 1024, 'x')).inChunks());
    server.answer("/to-http",
                  bhtest::redirectTo("http://127.0.0.1:" + std::to_string(server.port()) + "/ok"));
    server.answer("/to-https", bhtest::redirectTo(server.url("/ok")));

    struct Case {
        const char* name;
        // Each function fills in or replaces an empty request. It runs only inside the loop, while
        // the server is up.
        std::function<void(bh::HttpRequest&)> shape;
        bh::HttpError error;
        long status;
        // A null pointer means that the body isn't checked, which the redirect answer uses.
        const char* body;
    };
    // An answer with status 500 is still a completed exchange: the error is None and the status
    // tells the rest. When the exchange itself fails, the status is 0 and the body empty, even if
    // some bytes had arrived.
    const Case cases[] = {
        {"a plain answer", [&](auto& r) { r = to("/ok"); }, bh::HttpError::None, 200, "hello"},
        {"an error status", [&](auto& r) { r = to("/fail"); }, bh::HttpError::None, 500, "oops"},
        {"a slow answer",
         [&](auto& r) {
             r = to("/slow");
             r.timeoutSeconds = 0.5;
         },
         bh::HttpError::Timeout, 0, ""},
        {"a dropped connection", [&](auto& r) { r = to("/drop"); }, bh::HttpError::Transfer, 0, ""},
        {"a body over the cap, length known",
         [&](auto& r) {
             r = to("/big");
             r.maxBodyBytes = 1024;
         },
         bh::HttpError::TooLarge, 0, ""},
        {"a body over the cap, chunked",
         [&](auto& r) {
             r = to("/big-chunked");
             r.maxBodyBytes = 1024;
         },
         bh::HttpError::TooLarge, 0, ""},
        {"a body at the cap",
         [&](auto& r) {
             r = to("/ok");
             // "hello" has exactly five bytes, so a body may reach the cap but not pass it.
             r.maxBodyBytes = 5;
         },
         bh::HttpError::None, 200, "hello"},
        {"a redirect to http",
         [&](auto& r) {
             r = to("/to-http");
             // Redirects are allowed here, so the refusal comes from the target's scheme and not
             // from the limit.
             r.maxRedirects = 3;
         },
         bh::HttpError::Redirect, 0, ""},
        {"a redirect to https, followed",
         [&](auto& r) {
             r = to("/to-https");
             r.maxRedirects = 3;
         },
         bh::HttpError::None, 200, "hello"},
        {"a redirect, not asked to follow", [&](auto& r) { r = to("/to-https"); },
         bh::HttpError::None, 302, nullptr},
        {"a certificate nobody trusts",
         [&](auto& r) {
             r = to("/ok");
             // Without its own trust file the request falls back on the client's usual trust,
             // which doesn't know the test server.
             r.caFile.clear();
         },
         bh::HttpError::Tls, 0, ""},
        {"an unreadable trust file",
         [&](auto& r) {
             r = to("/ok");
             // A trust file that can't be read fails the request. It isn't skipped in favour of
             // the system's certificates.
             r.caFile = "/nonexistent/trust.pem";
         },
         bh::HttpError::Tls, 0, ""},
        {"plain http",
         [&](auto& r) {
             r = to("/ok");
             r.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/ok";
         },
         bh::HttpError::BadRequest, 0, ""},
        {"a malformed URL", [&](auto& r) { r.url = "not a url"; }, bh::HttpError::BadRequest, 0,
         ""},
        {"the .invalid domain", [&](auto& r) { r.url = "https://config.game.invalid/x.json"; },
         bh::HttpError::Resolve, 0, ""},
        {"nobody listening", [&](auto& r) { r.url = "https://127.0.0.1:1/x"; },
         bh::HttpError::Connect, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bh::HttpRequest req;
        c.shape(req);
        Outcome o = fetch(req);
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(o.response.error, c.error) << o.response.errorText;
        EXPECT_EQ(o.response.status, c.status);
        if (c.body) {
            EXPECT_EQ(o.response.body, c.body);
        }
        // In this table only the cases with status 200 are ok. The 500 and the unfollowed 302 have
        // no error and still are not.
        EXPECT_EQ(o.response.ok(), c.error == bh::HttpError::None && c.status == 200);
        // The text is present exactly when there is an error, so a caller may log it without a
        // further test.
        EXPECT_EQ(o.response.errorText.empty(), c.error == bh::HttpError::None);
    }
    EXPECT_EQ(server.requestCount("/x"), 0u);
}

TEST_F(HttpClientTest, AServerCertifiedForAnotherHostIsRefused) {
    bhtest::TestHttpsServer other(bhtest::TestHttpsServer::forHost("wrong.test"));
    other.answer("/ok", bhtest::reply(200, "hello"));
    bh::HttpRequest req;
    req.url = other.url("/ok");
    // The server's own certificate authority is trusted here, which leaves the host name as the
    // only reason to refuse.
    req.caFile = other.caFile();
    Outcome o = fetch(req);
    EXPECT_EQ(o.response.error, bh::HttpError::Tls) << o.response.errorText;
    EXPECT_EQ(o.response.body, "");
}

TEST_F(HttpClientTest, APostCarriesItsHeadersAndBodyAndTheAnswerComesInAFrameOnTheMainThread) {
    server.answer("/events", bhtest::reply(204));
    bh::HttpRequest req = to("/events");
    req.method = bh::HttpMethod::Post;
    req.headers = {{"Content-Type", "application/json"}, {"Authorization", "c2lnbmF0dXJl"}};
    // The length is explicit because of the zero byte: seven characters of JSON and three raw
    // bytes make ten.
    req.body = std::string("{\"a\":1}\0\x01\xff", 10);  // bytes, not text
    Outcome o = fetch(req);
    EXPECT_EQ(o.response.status, 204);
    // The callback must run on the thread that ticks the world, so game code needs no locks in it.
    EXPECT_EQ(o.thread, std::this_thread::get_id());
    EXPECT_GE(o.frame, 1) << "delivered inside a frame";
    auto got = server.requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].body, req.body);
    // Header names have no case in HTTP. The name was sent with capitals and is looked up without
    // them.
    EXPECT_EQ(got[0].header("content-type"), "application/json");
    EXPECT_EQ(got[0].header("Authorization"), "c2lnbmF0dXJl");
}

TEST_F(HttpClientTest, ExtraTrustIsTheClientsDefaultAndStaysWithTheRequestsThatHaveIt) {
    server.answer("/ok", bhtest::reply(200, "hello"));
    http.setExtraCaFile(server.caFile());
    bh::HttpRequest req;
    // The request names no trust file, so the client's extra file decides. The same request is
    // sent again below after that file has been taken away.
    req.url = server.url("/ok");
    EXPECT_TRUE(fetch(req).response.ok());
    // Nothing of the trusted connection (its TLS session, the connection itself, the store) is
    // reused by a request that does not trust the server.
    http.setExtraCaFile("");
    EXPECT_EQ(fetch(req).response.error, bh::HttpError::Tls);
}

TEST_F(HttpClientTest, CancelledAndLeftOverRequestsNeverCallBack) {
    server.answer("/slow", bhtest::reply(200, "late").delayed(1));
    server.answer("/ok", bhtest::reply(200, "hello"));
    Outcome cancelled, refused, kept;
    auto id = http.send(to("/slow"), recordInto(cancelled));
    bh::HttpRequest bad;
    // A scheme that is refused still gets an id and stays pending. The refusal would come through
    // the callback in a later frame, never from inside send, so it can be cancelled like any
    // other.
    bad.url = "ftp://127.0.0.1/x";
    auto badId = http.send(bad, recordInto(refused));
    http.send(to("/ok"), recordInto(kept));
    EXPECT_EQ(http.pendingCount(), 3u);
    EXPECT_TRUE(http.cancel(id));
    EXPECT_TRUE(http.cancel(badId));
    // An id can be cancelled once. After that it is unknown and the call says so.
    EXPECT_FALSE(http.cancel(id));
    ASSERT_TRUE(tickUntil([&] { return kept.called; }));
    // A few more frames give a stray callback the chance to show itself after the kept request has
    // ended.
    for (int i = 0; i < 10; ++i) world.tick(1.0 / 60.0);
    EXPECT_FALSE(cancelled.called);
    EXPECT_FALSE(refused.called);
    EXPECT_EQ(http.pendingCount(), 0u);

    // A world that goes with a request open drops it quietly.
    Outcome orphan;
    {
        bh::World other;
        // The outcome is declared outside the block, so it outlives the world and can be examined
        // after the world has gone.
        other.system<bh::HttpClient>().send(to("/slow"), recordInto(orphan));
        other.tick(1.0 / 60.0);
    }
    EXPECT_FALSE(orphan.called);
}

TEST_F(HttpClientTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRunAndMaySendAgain) {
    server.answer("/ok", bhtest::reply(200, "hello"));
    bhtest::LogCapture log;
    Outcome second, chained;
    bool threw = false;
    // The client catches what a callback throws and logs it. The exception must not leave the
    // tick, or the callbacks after it would be lost.
    http.send(to("/ok"), [&](bh::HttpResponse) {
        threw = true;
        throw std::runtime_error("boom");
    });
    http.send(to("/ok"), [&](bh::HttpResponse r) {
        second.called = true;
        second.response = std::move(r);
        // Sending from inside a callback adds a request while finished ones are being delivered,
        // so the client's bookkeeping must allow it.
        http.send(to("/ok"), recordInto(chained));
    });
    // The two first requests race each other; the chained one may end before the first.
    ASSERT_TRUE(tickUntil([&] { return chained.called && threw; }));
    EXPECT_TRUE(threw);
    EXPECT_TRUE(second.response.ok());
    EXPECT_TRUE(chained.response.ok());
    EXPECT_TRUE(log.contains("boom"));
}

TEST_F(HttpClientTest, RequestsSentBeforeTheCertificatesAreReadWaitInTheClientNotInTheFrame) {
    server.answer("/ok", bhtest::reply(200, "hello"));
    // The hold is a static switch that outlasts this test's client. A guard object releases it
    // even when an assertion leaves the test early.
    struct Hold {
        Hold() { bh::HttpClient::holdSystemTrustForTests(true); }
        ~Hold() { bh::HttpClient::holdSystemTrustForTests(false); }
    };
    // Kept by pointer so that the test can release the hold in the middle, at the reset below.
    auto hold = std::make_unique<Hold>();
    Outcome first, cancelled, late;
    http.send(to("/ok"), recordInto(first));
    auto id = http.send(to("/ok"), recordInto(cancelled));
    bh::HttpRequest quick = to("/ok");
    quick.timeoutSeconds = 0.2;
    http.send(quick, recordInto(late));
    // Requests that wait for the certificates count as pending and can be cancelled, just like
    // those already sent.
    EXPECT_EQ(http.pendingCount(), 3u);
    EXPECT_TRUE(http.cancel(id));
    // Frames go on; nothing is sent, and a time-out still counts from the send.
    ASSERT_TRUE(tickUntil([&] { return late.called; }, 5));
    // The 0.2 seconds run out while the hold is still on, so the time spent waiting is part of the
    // time-out.
    EXPECT_EQ(late.response.error, bh::HttpError::Timeout);
    EXPECT_FALSE(first.called);
    EXPECT_EQ(server.requests().size(), 0u);
    // Of the three, one was cancelled and one timed out, which leaves the first.
    EXPECT_EQ(http.pendingCount(), 1u);

    hold.reset();
    // The first request has been ageing since its send, with five seconds in all. The held part
    // must stay short for it to succeed now.
    ASSERT_TRUE(tickUntil([&] { return first.called; }));
    EXPECT_TRUE(first.response.ok()) << first.response.errorText;
    EXPECT_EQ(first.response.body, "hello");
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(cancelled.called);
    // Only the first request ever reached the server. The cancelled one and the late one were not
    // sent once the hold ended.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientTest, AClientThatGoesAbandonsItsTransfersAtOnceAndLeavesNoThreadBehind) {
    server.answer("/stall", bhtest::reply(200, "late").delayed(60));
    server.answer("/ok", bhtest::reply(200, "hello"));
    // One full exchange comes before the count, so threads that start on first use are already in
    // the baseline and aren't taken for a leak.
    ASSERT_TRUE(fetch(to("/ok")).response.ok());  // the server's threads are all there now
    const size_t before = threadCount();
    // Several rounds also catch a thread that is left behind each time.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Outcome orphan;
        auto other = std::make_unique<bh::World>();
        auto& client = other->system<bh::HttpClient>();
        bh::HttpRequest stalled = to("/stall");
        // The long time-out makes sure that the request can't end by itself during the test, so a
        // quick quit must come from abandoning it.
        stalled.timeoutSeconds = 60;
        client.send(stalled, recordInto(orphan));
        // Another request beside it, which may or may not have ended by the quit.
        Outcome quick;
        client.send(to("/ok"), recordInto(quick));
        // In flight: the request reached the server, which holds it.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // The server counts over all rounds, so the third round waits for a count of 3. Quitting
        // before the request has arrived would not test a transfer in flight.
        while (server.requestCount("/stall") < static_cast<size_t>(round + 1) &&
               Clock::now() < deadline) {
            other->tick(1.0 / 60.0);
            client.wait(5);
        }
        ASSERT_EQ(server.requestCount("/stall"), static_cast<size_t>(round + 1));
        const auto quit = Clock::now();
        // Destroying the world destroys its client, and this line returns only when the client has
        // shut down.
        other.reset();
        // Far below the request's 60 s: the thread is woken and abandons the transfer.
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - quit).count(), 10.0);
        EXPECT_FALSE(orphan.called);
        // The count is taken right after the reset with no grace time, so the client must have
        // waited for its thread to end and not merely told it to.
        EXPECT_EQ(threadCount(), before);
    }
}

}  // namespace
