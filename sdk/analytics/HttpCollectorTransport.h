#pragma once
// The collector client's requests over the engine's HTTP client (libcurl, polled each frame):
// https only, certificates verified, answers capped.
#include "engine/core/World.h"
#include "sdk/analytics/CollectorTransport.h"

namespace ga {

class HttpCollectorTransport : public CollectorTransport {
  public:
    /// Answers longer than this are treated as no answer; the collector's are a few hundred
    /// bytes.
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;

    explicit HttpCollectorTransport(bh::World& world) : world_(world) {}
    void post(Request request, Done done) override;

  private:
    bh::World& world_;
};

}  // namespace ga
