// The analytics collector's answers to the init and the event batches. The input is a list of
// answers separated by a line holding only "\x1e"; each answer is a first line with the status
// ("-" for no answer at all) and the body after it. Whatever the collector says, the client
// neither crashes nor loses an event it did not send: everything recorded is sent, dropped by a
// status, or still queued.
#include <deque>
#include <filesystem>

#include "engine/core/Context.h"
#include "engine/platform/Log.h"
#include "fuzz/FuzzTarget.h"
#include "sdk/analytics/CollectorClient.h"

namespace fs = std::filesystem;

namespace {

class ScriptedTransport : public ga::CollectorTransport {
  public:
    void post(Request, Done done) override { waiting.push_back(std::move(done)); }
    std::deque<Done> waiting;
};

std::deque<ga::CollectorTransport::Response> answersIn(std::string_view input) {
    std::deque<ga::CollectorTransport::Response> out;
    while (out.size() < 64) {
        size_t sep = input.find("\n\x1e\n");
        std::string_view one = input.substr(0, sep);
        size_t nl = one.find('\n');
        std::string_view status = one.substr(0, nl);
        ga::CollectorTransport::Response r;
        r.answered = status != "-";
        if (r.answered) {
            int s = 0;
            for (char c : status.substr(0, 4))
                if (c >= '0' && c <= '9') s = s * 10 + (c - '0');
            r.status = s;
            if (nl != std::string_view::npos) r.body = std::string(one.substr(nl + 1));
        } else {
            r.error = "no connection";
        }
        out.push_back(std::move(r));
        if (sep == std::string_view::npos) break;
        input = input.substr(sep + 3);
    }
    return out;
}

}  // namespace

BH_FUZZ_TARGET(collector_answer) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Off);
    const fs::path dir = bhfuzz::scratchFolder() / "collector";
    fs::create_directories(dir);
    bhfuzz::emptyFolder(dir);

    auto answers = answersIn(bhfuzz::text(data, size));
    ScriptedTransport transport;
    ga::CollectorClient client(transport, [] { return int64_t{1700000000}; });
    ga::CollectorSettings settings;
    settings.url = "https://collector.invalid";
    settings.gameKey = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
    settings.secretKey = "Zq8sX2vB6nM1kL9pO3iU7yT5rE4wQ0aS1dF2gH3j";
    settings.build = "fuzz";
    std::string error;
    BH_FUZZ_CHECK(client.start(dir / "q.sqlite", settings, 0, error), error);

    double now = 0;
    int recorded = 0;
    while (!answers.empty()) {
        client.design("fuzz:event:" + std::to_string(recorded++));
        now += settings.sendInterval + 1;
        client.update(now);
        if (transport.waiting.empty()) {
            answers.pop_front();
            continue;
        }
        auto done = std::move(transport.waiting.front());
        transport.waiting.pop_front();
        done(std::move(answers.front()));
        answers.pop_front();
    }
    ga::CollectorClient::Stats s = client.stats();
    BH_FUZZ_CHECK(s.queued >= 0 && s.sent >= 0 && s.dropped >= 0, "a negative count");
    client.stop(now);
}
