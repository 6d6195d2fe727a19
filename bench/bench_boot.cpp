// A player's start, in real time: the shipped boot scene at 60 frames a second up to the game
// scene, with the remote configuration fetched from a local HTTPS server (127.0.0.1 only) that
// answers at once, answers only after the time-out, or is not there, and with the shipped
// endpoint (refused without a look-up). Each start runs in a process of its own, as a real start
// does: the first request of a process is the one that reads the system's certificates.
//
// Counters (seconds and milliseconds of wall-clock time):
//   game_s         from loading the boot scene to the game scene's arrival
//   settled_s      to the configuration settling (InitStart)
//   first_ms       the first frame's work (every Start, the request sent)
//   frame_max_ms   the longest frame's work while no scene was loading and the configuration
//                  was not settling (the frame loop's sleep left out)
//   poll_max_ms    the longest the HTTP client's poll took in one frame, the settling frame
//                  left out: the network's share of a frame
//   settle_ms      the work of the frame in which the configuration settled: the outcome
//                  applied, the local copy written (flushed to the disk), the publisher
//                  start-up (consent, the ad set-up) begun
//
//   bench_boot
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "publisher/analytics/PrivacyPolicyController.h"
#include "publisher/boot/PublisherOptions.h"
#include "publisher/boot/QL_JSON_Controller.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/TestHttpsServer.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;

double msSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// One start in this process; prints "game_s settled_s first_ms frame_max_ms poll_max_ms
// settle_ms".
int runChild(const std::string& url, const std::string& caFile, const std::string& dataDir) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    bh::DataFolder::setDirectory(dataDir);
    bh::PlayerPrefs::SetInt(PrivacyPolicyController::PolicyAgreedPref, 1);
    bh::World world(context, 1);
    if (!url.empty()) world.system<QL::PublisherOptions>().configUrl = url;
    if (!caFile.empty()) world.system<bh::HttpClient>().setExtraCaFile(caFile);
    auto& scenes = world.system<bh::SceneManager>();
    bool loading = false;  // a scene arrived this frame: its load is no network cost
    double gameAt = -1;
    scenes.addSceneLoaded([&](bh::Scene& scene, bh::LoadMode) {
        loading = true;
        if (scene.name() == "Game" && gameAt < 0) gameAt = -2;
    });
    double pollMs = 0, pollMax = 0;
    Clock::time_point pollStart;
    // The client polls at order -900 of the input phase; these two bracket it.
    world.addHook(bh::Phase::Input, -901, [&] { pollStart = Clock::now(); });
    world.addHook(bh::Phase::Input, -899, [&] { pollMs = msSince(pollStart); });

    const Clock::time_point start = Clock::now();
    if (!scenes.loadScene(0, bh::LoadMode::Single)) return 1;
    double settledAt = -1, firstMs = -1, frameMax = 0, settleMs = -1;
    auto next = Clock::now();
    for (int frame = 0; frame < 60 * 30; ++frame) {
        loading = false;
        pollMs = 0;
        const Clock::time_point t = Clock::now();
        world.tick(kFrame);
        const double work = msSince(t);
        const double now = msSince(start) / 1000;
        if (gameAt == -2) gameAt = now;
        auto found = world.findObjectsOfType<QL_JSON_Controller>(true);
        const bool settling = settledAt < 0 && !found.empty() && found.front()->settled();
        if (settling) {
            settledAt = now;
            settleMs = work;
        } else {
            pollMax = std::max(pollMax, pollMs);
        }
        if (frame == 0)
            firstMs = work;
        else if (!loading && !settling)
            frameMax = std::max(frameMax, work);
        if (gameAt >= 0 && settledAt >= 0 && now > std::max(gameAt, settledAt) + 0.5) break;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        std::this_thread::sleep_until(next);
    }
    std::printf("%f %f %f %f %f %f\n", gameAt, settledAt, firstMs, frameMax, pollMax, settleMs);
    return 0;
}

struct Result {
    double game_s = -1, settled_s = -1, first_ms = -1, frame_max_ms = -1, poll_max_ms = -1,
           settle_ms = -1;
};

Result runStart(const std::string& url, const std::string& caFile) {
    Result r;
    std::string dir = (std::filesystem::temp_directory_path() / "bh-bench-boot-XXXXXX").string();
    if (!mkdtemp(dir.data())) return r;
    int out[2];
    if (pipe(out) != 0) return r;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {self, "--child", url, caFile, dir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf", &r.game_s, &r.settled_s, &r.first_ms,
                &r.frame_max_ms, &r.poll_max_ms, &r.settle_ms);
    return r;
}

enum Server { Shipped, NoServer, Good, Slow };

void BM_BootToGameScene(benchmark::State& state) {
    bhtest::TestHttpsServer server;
    server.answer("/good", bhtest::reply(200, bhtest::serverDocument("BENCH", 40).toJson()));
    server.answer("/slow",
                  bhtest::reply(200, bhtest::serverDocument("BENCH", 40).toJson()).delayed(11));
    std::string url, ca = server.caFile();
    switch (state.range(0)) {
        case Shipped:
            ca.clear();
            break;
        case NoServer:
            url = "https://127.0.0.1:1/AdsNetworkData.json";  // nothing listens there
            break;
        case Good:
            url = server.url("/good");
            break;
        case Slow:
            url = server.url("/slow");
            break;
    }
    Result r;
    for (auto _ : state) {
        r = runStart(url, ca);
        if (r.game_s < 0 || r.settled_s < 0) state.SkipWithError("the start did not finish");
    }
    state.counters["game_s"] = r.game_s;
    state.counters["settled_s"] = r.settled_s;
    state.counters["first_ms"] = r.first_ms;
    state.counters["frame_max_ms"] = r.frame_max_ms;
    state.counters["poll_max_ms"] = r.poll_max_ms;
    state.counters["settle_ms"] = r.settle_ms;
}

}  // namespace

BENCHMARK(BM_BootToGameScene)
    ->ArgName("server")
    ->Arg(Shipped)
    ->Arg(NoServer)
    ->Arg(Good)
    ->Arg(Slow)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
