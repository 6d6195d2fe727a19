#pragma once
// The test analytics collector served over HTTPS on 127.0.0.1 (tests/support/FakeCollector.h,
// tests/support/RawHttpsServer.h), with the keys it accepts.
#include <atomic>

#include "tests/support/FakeCollector.h"
#include "tests/support/RawHttpsServer.h"

namespace gatest {

inline const std::string kGameKey = "a1b2c3d4e5f6a7b8c9d0e1f2a3b4c5d6";
inline const std::string kSecretKey = "Zq8sX2vB6nM1kL9pO3iU7yT5rE4wQ0aS1dF2gH3j";
constexpr int64_t kLocalUnixTime = 1699999000;
constexpr int64_t kServerUnixTime = 1700000000;

/// Serves a FakeCollector over HTTPS; `down` makes it cut every connection without an answer.
class CollectorServer {
  public:
    CollectorServer()
        : collector(kGameKey, kSecretKey, kServerUnixTime), server([this](const RawRequest& r) {
              if (down || r.method != "POST") return RawAnswer{0, {}, 0};
              CollectorRequest request{r.path, r.headers, r.body};
              CollectorAnswer a = collector.handle(request);
              return RawAnswer{a.status, a.body, a.delaySeconds};
          }) {}
    std::string url() const { return server.url(); }
    const std::string& caFile() const { return server.caFile(); }

    FakeCollector collector;
    std::atomic<bool> down{false};
    RawHttpsServer server;
};

}  // namespace gatest
