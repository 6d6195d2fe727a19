// What the network costs the main thread: HTTPS fetches from a local server (127.0.0.1 only),
// each on a fresh connection (a TLS handshake every time, as the game's fetches are), driven by
// frames as the game drives them (a frame, then a wait of up to 1 ms for the network). Timed is
// the processor time of the main thread inside the HTTP client's poll, the network's share of a
// frame; the transfers' own work (the handshake's arithmetic) is not the main thread's.
//
// Counters (milliseconds of the main thread's processor time):
//   poll_max_ms     the longest one frame's poll took, over all the fetches of the run
//   poll_mean_ms    a frame's poll on average while a fetch was open
//   main_cpu_ms     the main thread's processor time per fetch in send() and the polls
//   frames          frames per fetch
//
//   bench_http_poll
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "tests/support/TestHttpsServer.h"

namespace {

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void BM_HttpsFetchMainThreadShare(benchmark::State& state) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    bhtest::TestHttpsServer server;
    server.answer("/doc.json", bhtest::reply(200, std::string(4096, 'x'), "application/json"));
    bh::World world(context);
    auto& http = world.system<bh::HttpClient>();
    double pollStart = 0, pollMax = 0, pollSum = 0, mainCpu = 0;
    int64_t frames = 0, fetches = 0;
    bool open = false;
    // The client polls at order -900 of the input phase; these two bracket it.
    world.addHook(bh::Phase::Input, -901, [&] { pollStart = threadCpuMs(); });
    world.addHook(bh::Phase::Input, -899, [&] {
        if (!open) return;
        const double ms = threadCpuMs() - pollStart;
        pollMax = std::max(pollMax, ms);
        pollSum += ms;
        mainCpu += ms;
        ++frames;
    });
    for (auto _ : state) {
        bh::HttpRequest r;
        r.url = server.url("/doc.json");
        r.caFile = server.caFile();  // also no connection reused: a handshake each time
        r.timeoutSeconds = 10;
        bool done = false;
        open = true;
        const double sendStart = threadCpuMs();
        http.send(r, [&](bh::HttpResponse response) {
            done = true;
            if (!response.ok()) state.SkipWithError(response.errorText.c_str());
        });
        mainCpu += threadCpuMs() - sendStart;
        while (!done) {
            world.tick(1.0 / 60.0);
            if (!done) http.wait(1);
        }
        open = false;
        ++fetches;
    }
    state.counters["poll_max_ms"] = pollMax;
    state.counters["poll_mean_ms"] = frames ? pollSum / frames : 0;
    state.counters["main_cpu_ms"] = fetches ? mainCpu / fetches : 0;
    state.counters["frames"] = fetches ? static_cast<double>(frames) / fetches : 0;
}
BENCHMARK(BM_HttpsFetchMainThreadShare)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
