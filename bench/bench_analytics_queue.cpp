// Queueing analytics events on the main thread: what one design event costs the caller, and the
// same with the once-per-frame SQLite write included (one transaction per frame, not per event).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"
#include "sdk/analytics/CollectorClient.h"

namespace {

// Never answers: the events stay queued.
class SilentTransport : public ga::CollectorTransport {
  public:
    void post(Request, Done) override {}
};

struct Fixture {
    bh::Context context;  // made first: the log and the client below run on it
    Fixture() {
        bh::Log::setLevel(bh::LogLevel::Error);
        std::string tmpl = (std::filesystem::temp_directory_path() / "bh-bench-ga-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        ga::CollectorSettings s;
        s.url = "https://127.0.0.1:9";
        s.gameKey = std::string(32, 'g');
        s.secretKey = std::string(40, 's');
        s.build = "bench";
        s.sendInterval = 1e9;  // no sends during the benchmark
        std::string error;
        if (!client.start(dir / "q.sqlite", s, 0, error)) throw std::runtime_error(error);
    }
    ~Fixture() {
        client.stop(0);
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    SilentTransport transport;
    ga::CollectorClient client{transport};
};

void BM_QueueDesignEvent(benchmark::State& state) {
    Fixture f;
    int64_t n = 0;
    for (auto _ : state) {
        f.client.design("Ads:inter:applovin:OnInterstitialDisplayedEvent");
        if (++n % 4096 == 0) {
            state.PauseTiming();
            f.client.update(0);
            f.client.store().remove(0, INT64_MAX);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_QueueDesignEvent)->Unit(benchmark::kMicrosecond);

// Events per frame, with that frame's write: 1 / items_per_second is the cost of one event
// including its share of the frame's one transaction.
void BM_QueueWithFrameWrite(benchmark::State& state) {
    Fixture f;
    const int perFrame = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i) f.client.design("LevelStart_0", 1.0);
        f.client.update(0);
        // Kept well under the 5 MiB line, where every write would also look for sessions to
        // trim (measured below).
        if (f.client.store().storedCount() > 5000) {
            state.PauseTiming();
            f.client.store().remove(0, INT64_MAX);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_QueueWithFrameWrite)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// One event a frame with the queue above 5 MiB, all of it the current session's (the collector
// has been away for long): nothing older can be trimmed, and the frame's write must not pay for
// looking again each time.
void BM_FrameWriteAboveTheTrimLine(benchmark::State& state) {
    Fixture f;
    const std::string pad(200, 'p');
    while (f.client.store().bytes() < ga::EventStore::kTrimBytes + 256 * 1024)
        f.client.design("Backlog:" + pad);
    f.client.update(0);
    int64_t n = 0;
    for (auto _ : state) {
        f.client.design("LevelStart_0", 1.0);
        f.client.update(0);
        if (++n % 1000 == 0) {
            // Room for the next thousand under the 6 MiB cap.
            state.PauseTiming();
            std::vector<ga::EventStore::Row> rows = f.client.store().oldest(1000, 1 << 30);
            f.client.store().remove(rows.front().id, rows.back().id);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_FrameWriteAboveTheTrimLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
