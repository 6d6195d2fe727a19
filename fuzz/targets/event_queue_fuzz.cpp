// The analytics queue's database file, as a crash, a full disk or another program may leave
// it: the client opens it or keeps it aside and starts an empty one, and whatever rows it holds
// are sent as well-formed batches or dropped, never a crash.
#include <filesystem>
#include <fstream>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"
#include "sdk/analytics/CollectorClient.h"

namespace fs = std::filesystem;

namespace {

class AnsweringTransport : public ga::CollectorTransport {
  public:
    void post(Request request, Done done) override {
        Response r;
        r.answered = true;
        r.status = 200;
        if (request.url.ends_with("/init")) r.body = R"({"enabled":true,"server_ts":1700000000})";
        bodies.push_back(std::move(request.body));
        done(std::move(r));
    }
    std::vector<std::string> bodies;
};

}  // namespace

BH_FUZZ_TARGET(event_queue) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    const fs::path dir = bhfuzz::scratchFolder() / "queue";
    fs::create_directories(dir);
    bhfuzz::emptyFolder(dir);
    std::ofstream(dir / "q.sqlite", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    AnsweringTransport transport;
    ga::CollectorClient client(transport, [] { return int64_t{1700000000}; });
    ga::CollectorSettings settings;
    settings.url = "https://collector.invalid";
    settings.gameKey = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
    settings.secretKey = "Zq8sX2vB6nM1kL9pO3iU7yT5rE4wQ0aS1dF2gH3j";
    settings.build = "fuzz";
    std::string error;
    if (!client.start(dir / "q.sqlite", settings, 0, error)) return;
    client.design("fuzz:event");
    for (int i = 0; i < 4; ++i) client.update(10.0 * (i + 1));
    client.stop(50);
}
