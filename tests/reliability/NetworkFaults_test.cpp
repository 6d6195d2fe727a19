// The network fault matrix: every fetcher the game has, against every kind of fault a network
// or a server can give, each on a local server (tests/support/FaultServer.h). For each, the
// fetcher reaches its fallback within its time, writes nothing it should not, and no frame
// waits on the network. A fetcher joins with one entry in kFetchers.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <time.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/ui/UIImage.h"
#include "publisher/inhouse/ImageDownloader.h"
#include "publisher/inhouse/InHouseAdsController.h"
#include "publisher/inhouse/VideoDownloader.h"
#include "sdk/analytics/CollectorClient.h"
#include "sdk/analytics/HttpCollectorTransport.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/publisher/BootWorld.h"
#include "tests/publisher/ConfigDocuments.h"
#include "tests/support/FaultServer.h"
#include "tests/support/TestMedia.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bhtest::Fault;

// What the network may take of one frame. The transfers, TLS handshakes included, run on the
// HTTP client's own thread; the main thread's poll only takes their outcomes and runs the
// callbacks (a refused document, a fallback applied, a file written): 0.4 ms of processor time
// at most here, where a handshake's step in the frame took 1 to 2 ms and reading the system's
// certificates 30 to 60 ms. Wall-clock time also shows a frame that waits, but grows with the
// machine's load (a main thread preempted), so its bound is wider. A sanitizer build is some ten
// times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kFrameCpuMs = 25, kFrameWallMs = 400;
#else
constexpr double kFrameCpuMs = 5, kFrameWallMs = 100;
#endif

double since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Processor time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

/// Times a stretch of a frame: the longest, in wall-clock and in processor time.
struct FrameMeter {
    Clock::time_point wallStart;
    double cpuStart = 0;
    double longestWallMs = 0, longestCpuMs = 0;
    void start() {
        wallStart = Clock::now();
        cpuStart = threadCpuMs();
    }
    void stop() {
        longestWallMs = std::max(longestWallMs, since(wallStart) * 1000);
        longestCpuMs = std::max(longestCpuMs, threadCpuMs() - cpuStart);
    }
};

/// Where a fetcher is sent, and how it is to trust the server.
struct Endpoint {
    std::string url;
    std::string caFile;  ///< empty: only the system's certificates
};

/// What a fetcher did against one fault.
struct Outcome {
    bool fellBack = false;  ///< reached the fallback the game has for it
    std::string detail;     ///< what it reached instead, for the failure message
    double seconds = 0;     ///< wall-clock time until then
    FrameMeter frames;      ///< what the network took of the frames while it waited
};

struct Fetcher {
    const char* name;
    /// Wall-clock seconds its fallback may take: its time-outs and retries, plus slack.
    double within;
    std::function<Outcome(const Endpoint&)> run;
    /// The path it fetches, and the valid answer there (empty: a configuration document).
    const char* path = "/AdsNetworkData.json";
    std::function<std::string()> validBody = {};
    const char* contentType = "application/json";
};

/// Every file under `dir`, by its path inside it.
std::vector<std::string> filesUnder(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (!it->is_directory()) out.push_back(fs::relative(it->path(), dir).string());
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

/// A world of its own on a fresh data folder, trusting the endpoint's certificate, whose frames
/// time the network's share (the client's poll, between two hooks of its phase).
struct FetchWorld {
    bhtest::TempFolder data;
    std::unique_ptr<bh::World> world;
    FetchWorld(const Endpoint& at, Outcome& o) {
        bh::DataFolder::setDirectory(data.path());
        world = std::make_unique<bh::World>(bh::Context::current());
        world->system<bh::HttpClient>().setExtraCaFile(at.caFile);
        world->addHook(bh::Phase::Input, -901, [&o] { o.frames.start(); });
        world->addHook(bh::Phase::Input, -899, [&o] { o.frames.stop(); });
    }
    ~FetchWorld() {
        world.reset();
        bh::DataFolder::setDirectory({});
    }
    /// Runs frames of 1/60 s until `done` (or 40 s of real time); the real seconds taken.
    double runUntil(const std::function<bool()>& done) {
        const auto start = Clock::now();
        auto& http = world->system<bh::HttpClient>();
        while (!done() && since(start) < 40) {
            world->tick(1.0 / 60.0);
            if (http.pendingCount() > 0)
                http.wait(2);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return since(start);
    }
};

// The promotion catalogue: a failed or refused download keeps the scene's built-in catalogue,
// and nothing is written.
Outcome catalogueFetch(const Endpoint& at) {
    Outcome o;
    FetchWorld w(at, o);
    auto* c = w.world->createObject("InHouseAds").addComponent<InHouseAdsController>();
    c->inHouseGamesData.AdRefreshTime = 9;
    c->inHouseGamesData.buttonNames = {"Built in"};
    const std::string builtIn = c->inHouseGamesData.toJson();
    c->Live_URL = at.url;
    c->Initialize();
    o.seconds = w.runUntil([&] { return c->catalogueState() != "downloading"; });
    const auto written = filesUnder(w.data.path());
    o.fellBack = c->catalogueState() == "failed" && c->inHouseGamesData.toJson() == builtIn &&
                 written.empty();
    o.detail = c->catalogueState() + " (" + c->lastError() + ")" +
               (written.empty() ? "" : ", wrote " + joined(written));
    return o;
}

// The card's picture: three tries, then no picture (the card does not show one), and nothing
// in the media cache.
Outcome pictureFetch(const Endpoint& at) {
    Outcome o;
    FetchWorld w(at, o);
    bh::Object& obj = w.world->createObject("Picture");
    bh::UIImage* image = obj.addComponent<bh::UIImage>();
    auto* picture = obj.addComponent<ImageDownloader>();
    picture->image = bh::Ref<bh::UIImage>(image);
    picture->timeoutSeconds = 2;
    // As the card does: the surface hides itself when it starts, and shows for a picture card.
    w.world->tick(1.0 / 60.0);
    obj.setActive(true);
    bool shown = false;
    picture->Initialize(at.url, [&](bool ok) { shown = ok; });
    o.seconds = w.runUntil([&] { return picture->state() != "loading"; });
    const auto written = filesUnder(w.data.path());
    o.fellBack = picture->state() == "failed" && !shown && !image->texture && written.empty();
    o.detail = picture->state() + " (" + picture->lastError() + ")" +
               (written.empty() ? "" : ", wrote " + joined(written));
    return o;
}

// The card's video: three tries, then no video (the card moves on), and nothing in the media
// cache.
Outcome videoFetch(const Endpoint& at) {
    Outcome o;
    FetchWorld w(at, o);
    bh::Object& obj = w.world->createObject("Video");
    obj.addComponent<bh::UIImage>();
    bh::VideoPlayer* player = obj.addComponent<bh::VideoPlayer>();
    auto* video = obj.addComponent<VideoDownloader>();
    video->timeoutSeconds = 2;
    w.world->tick(1.0 / 60.0);
    obj.setActive(true);
    bool handed = false;
    video->Initialize(at.url, [&](bool ok) { handed = ok; });
    o.seconds = w.runUntil([&] { return video->state() != "loading"; });
    const auto written = filesUnder(w.data.path());
    o.fellBack = video->state() == "failed" && !handed && !player->isPlaying() && written.empty();
    o.detail = video->state() + " (" + video->lastError() + ")" +
               (written.empty() ? "" : ", wrote " + joined(written));
    return o;
}

std::string validCatalogue() {
    return R"({"AdRefreshTime": 4, "buttonNames": ["Play"], "inHouseSingleDatas": [{"gameName": )"
           R"("Pizza", "bundleId": "com.q.pizza", "iconURLs": ["https://h/p.png"]}]})";
}

// The engine's HTTP client alone: an error outcome with no body, in a later poll.
Outcome rawFetch(const Endpoint& at) {
    bh::World world;
    auto& http = world.system<bh::HttpClient>();
    bh::HttpRequest r;
    r.url = at.url;
    r.caFile = at.caFile;
    r.timeoutSeconds = 2;
    r.maxBodyBytes = 1 << 20;
    r.maxRedirects = 2;
    Outcome o;
    bool done = false;
    const auto start = Clock::now();
    http.send(r, [&](bh::HttpResponse response) {
        done = true;
        // Error statuses are outcomes the caller sees as such; a page that is not what was
        // asked for is the caller's to refuse (the fetchers below do).
        o.fellBack = !response.ok() || response.contentType.rfind("text/html", 0) == 0;
        o.detail = std::string(bh::toString(response.error)) + " " +
                   std::to_string(response.status) + " " + response.errorText;
    });
    while (!done && since(start) < 30) {
        o.frames.start();
        http.poll();
        o.frames.stop();
        http.wait(5);
    }
    o.seconds = since(start);
    return o;
}

// The remote configuration through the real boot scene, with a local copy from an earlier
// start: that copy goes live unchanged and the game scene opens.
Outcome configurationFetch(const Endpoint& at) {
    bhtest::TempFolder data;
    const AdsNetworkData previous = bhtest::serverDocument("PREVIOUS", 60);
    const std::string copy = previous.toJson();
    data.write(QL_JSON_Controller::localFileName(), copy);
    bhtest::BootWorld boot(data);
    boot.open(bhtest::BootWorld::Setup().url(at.url).trust(at.caFile));
    Outcome o;
    // The network's share of each frame: the client's poll, between two hooks of the same
    // phase just before and after it (the frame also holds the scene switch, which is not the
    // network's).
    boot.world->addHook(bh::Phase::Input, -901, [&] { o.frames.start(); });
    boot.world->addHook(bh::Phase::Input, -899, [&] { o.frames.stop(); });
    const auto start = Clock::now();
    auto& http = boot.world->system<bh::HttpClient>();
    while (!(boot.controller() && boot.controller()->settled()) && since(start) < 30) {
        boot.world->tick(bhtest::BootWorld::kFrame);
        if (http.pendingCount() > 0) http.wait(2);
    }
    o.seconds = since(start);
    if (!boot.controller()) return o;
    AdsNetworkData expected = previous;
    expected.IsTestAds = false;  // forced on a fallback
    o.fellBack = boot.controller()->liveOrigin() == "local copy" &&
                 boot.live().toJson() == expected.toJson() && boot.localCopy() == copy &&
                 data.filesStartingWith(QL_JSON_Controller::localFileName() + ".corrupt").empty();
    o.detail = "live: " + boot.controller()->liveOrigin() +
               (boot.localCopy() == copy ? "" : ", the local copy was replaced");
    o.fellBack = o.fellBack && boot.runUntilSettledAndInGame();
    return o;
}

// The analytics collector client: the init goes unanswered or refused, nothing is sent, and
// every recorded event stays queued for a later try.
Outcome collectorFetch(const Endpoint& at) {
    bhtest::TempFolder dir;
    bh::World world(bh::Context::current());
    auto& http = world.system<bh::HttpClient>();
    http.setExtraCaFile(at.caFile);
    ga::HttpCollectorTransport transport(world);
    ga::CollectorClient client(transport, [] { return int64_t{1700000000}; });
    ga::CollectorSettings s;
    s.url = at.url;
    s.gameKey = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
    s.secretKey = "Zq8sX2vB6nM1kL9pO3iU7yT5rE4wQ0aS1dF2gH3j";
    s.build = "faults";
    s.requestTimeout = 2;
    Outcome o;
    std::string error;
    if (!client.start(dir.path() / "q.sqlite", s, 0, error)) {
        o.detail = error;
        return o;
    }
    for (int i = 0; i < 5; ++i) client.design("fault:event:" + std::to_string(i));
    const int64_t queued = client.stats().queued;
    const auto start = Clock::now();
    client.update(1);
    while (client.busy() && since(start) < 30) {
        o.frames.start();
        http.poll();
        client.update(1);
        o.frames.stop();
        http.wait(5);
    }
    o.seconds = since(start);
    auto st = client.stats();
    o.fellBack =
        !client.busy() && !st.initialised && st.sent == 0 && st.dropped == 0 && st.queued == queued;
    o.detail = "initialised " + std::to_string(st.initialised) + ", queued " +
               std::to_string(st.queued) + " of " + std::to_string(queued) + ", outcome " +
               st.lastOutcome;
    client.stop(2);
    return o;
}

// The picture's and the video's tries: 2 s each (shortened from the game's), 1 s and 2 s
// apart.
constexpr double kMediaTries = 3 * 2 + 1 + 2;

const Fetcher kFetchers[] = {
    {"http_client", 2 + 1.5, rawFetch},
    {"configuration", 10 + 2.5, configurationFetch},
    {"analytics", 2 + 1.5, collectorFetch, ""},
    {"catalogue", InHouseAdsController::kTimeoutSeconds + 2.5, catalogueFetch, "/InHouseFile.json",
     validCatalogue},
    {"picture", kMediaTries + 2.5, pictureFetch, "/media/pizza.png",
     [] {
         return bhtest::makePng(16, 16, {200, 40, 40});
     },
     "image/png"},
    {"video", kMediaTries + 2.5, videoFetch, "/media/pizza.mp4",
     [] {
         return bhtest::makeVideo(32, 32, 10, 0.5, {{40, 200, 40}});
     },
     "video/mp4"},
};

/// One row of the matrix: a server fault, or a TLS or routing fault in front of a server that
/// would otherwise give a valid answer (so a check that let it through shows as a failure).
struct Case {
    const char* name;
    std::function<std::unique_ptr<bhtest::FaultServer>()> server;
    bool trust = true;    ///< give the client the server's certificate
    bool closed = false;  ///< send the client to a port where nobody listens
};

std::unique_ptr<bhtest::FaultServer> serving(Fault f) {
    return std::make_unique<bhtest::FaultServer>(f);
}

const Case kCases[] = {
    {"time_out", [] { return serving(Fault::Stall); }},
    {"server_error", [] { return serving(Fault::ServerError); }},
    {"client_error", [] { return serving(Fault::ClientError); }},
    {"reset_mid_body", [] { return serving(Fault::ResetMidBody); }},
    {"slow_body", [] { return serving(Fault::SlowDrip); }},
    {"oversized_body", [] { return serving(Fault::Oversized); }},
    {"invalid_content", [] { return serving(Fault::InvalidContent); }},
    {"not_http", [] { return serving(Fault::NotHttp); }},
    {"not_tls", [] { return serving(Fault::NotTls); }},
    {"redirect_to_http", [] { return serving(Fault::RedirectToHttp); }},
    {"tls_wrong_host",
     [] {
         return std::make_unique<bhtest::FaultServer>(
             Fault::None, bhtest::TestCertificate::make("wrong.example"));
     }},
    {"tls_expired",
     [] {
         return std::make_unique<bhtest::FaultServer>(
             Fault::None, bhtest::TestCertificate::make("127.0.0.1", -3 * 86400, -86400));
     }},
    {"tls_self_signed_untrusted", [] { return serving(Fault::None); }, false},
    {"no_route", [] { return serving(Fault::None); }, true, true},
};

int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

struct Cell {
    const Fetcher* fetcher;
    const Case* fault;
};

void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.fetcher->name << " / " << c.fault->name;
}

std::vector<Cell> matrix() {
    std::vector<Cell> cells;
    for (const Fetcher& f : kFetchers)
        for (const Case& c : kCases) cells.push_back({&f, &c});
    return cells;
}

class NetworkFaults : public ::testing::TestWithParam<Cell> {
  protected:
    bh::Context context;  // made first
    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Off); }
};

TEST_P(NetworkFaults, TheFetcherFallsBackInTimeAndNoFrameWaits) {
    const Cell& cell = GetParam();
    auto server = cell.fault->server();
    const Fetcher& f = *cell.fetcher;
    if (f.validBody) server->setAnswer(f.path, f.validBody(), f.contentType);
    Endpoint at{server->url(f.path), cell.fault->trust ? server->caFile() : ""};
    if (cell.fault->closed) at.url = "https://127.0.0.1:" + std::to_string(closedPort()) + f.path;
    Outcome o = cell.fetcher->run(at);
    EXPECT_TRUE(o.fellBack) << o.detail;
    EXPECT_LE(o.seconds, cell.fetcher->within);
    EXPECT_LT(o.frames.longestCpuMs, kFrameCpuMs);
    EXPECT_LT(o.frames.longestWallMs, kFrameWallMs);
    RecordProperty("seconds", std::to_string(o.seconds));
    RecordProperty("longest_frame_cpu_ms", std::to_string(o.frames.longestCpuMs));
    std::printf("%s / %s: fell back %s in %.2f s, longest frame %.2f ms, %.2f ms processor (%s)\n",
                cell.fetcher->name, cell.fault->name, o.fellBack ? "yes" : "NO", o.seconds,
                o.frames.longestWallMs, o.frames.longestCpuMs, o.detail.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryFetcherAndFault, NetworkFaults, ::testing::ValuesIn(matrix()),
                         [](const auto& info) {
                             return std::string(info.param.fetcher->name) + "_" +
                                    info.param.fault->name;
                         });

}  // namespace
