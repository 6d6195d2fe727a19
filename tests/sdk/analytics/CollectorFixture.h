#pragma once
// A collector client talking to the test collector over real HTTPS on 127.0.0.1, with a
// monotonic clock and a unix clock the test moves.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "sdk/analytics/CollectorClient.h"
#include "sdk/analytics/HttpCollectorTransport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/support/CollectorServer.h"

namespace gatest {

class CollectorTest : public ::testing::Test {
  protected:
    bh::Context context;  // made first: the set-up below and the world run on it
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Debug);
        world = std::make_unique<bh::World>(context, 1);
        world->system<bh::HttpClient>().setExtraCaFile(collector.caFile());
        transport = std::make_unique<ga::HttpCollectorTransport>(*world);
        client = std::make_unique<ga::CollectorClient>(*transport, [this] { return unixNow; });
    }
    void TearDown() override {
        client.reset();
        transport.reset();
        world.reset();
        bh::Log::setLevel(bh::LogLevel::Error);
    }

    ga::CollectorSettings settings() const {
        ga::CollectorSettings s;
        s.url = collector.url();
        s.gameKey = kGameKey;
        s.secretKey = kSecretKey;
        s.build = "test-1";
        s.requestTimeout = 2;
        return s;
    }
    void start() {
        std::string error;
        ASSERT_TRUE(client->start(dir.path() / "q.sqlite", settings(), now, error)) << error;
    }
    /// Runs the client until its request (if any) is answered, at most 15 real seconds.
    void settle() {
        auto& http = world->system<bh::HttpClient>();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (client->busy() && std::chrono::steady_clock::now() < end) {
            http.wait(5);
            http.poll();
        }
        ASSERT_FALSE(client->busy()) << "no outcome within 15 s";
    }
    /// Moves both clocks on by `seconds`, then one client update and its answer.
    void tick(double seconds) {
        now += seconds;
        unixNow += static_cast<int64_t>(seconds);
        client->update(now);
        settle();
    }
    /// Start, and the init answered.
    void startAndInit() {
        start();
        tick(0);
        ASSERT_TRUE(client->stats().initialised) << client->stats().lastOutcome;
    }

    bhtest::TempFolder dir;
    bhtest::LogCapture log;
    CollectorServer collector;
    std::unique_ptr<bh::World> world;
    std::unique_ptr<ga::HttpCollectorTransport> transport;
    std::unique_ptr<ga::CollectorClient> client;
    double now = 100;
    int64_t unixNow = kLocalUnixTime;
};

}  // namespace gatest
