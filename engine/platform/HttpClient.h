#pragma once
// HTTP requests over libcurl's multi interface, driven by the main loop. A world system:
//
//   bh::HttpRequest req;
//   req.url = "https://example.org/config.json";
//   req.timeoutSeconds = 5;
//   req.maxBodyBytes = 256 * 1024;
//   world.system<bh::HttpClient>().send(std::move(req), [](bh::HttpResponse r) {
//       if (r.ok()) use(r.body); else bh::Log::warning(r.errorText);
//   });
//
// Threads: send() only queues. Every frame, early in the Input phase, poll() lets libcurl move
// the transfers on without blocking and runs the callbacks of those that ended, on the main
// thread. The system's trusted certificates are read once per process, on a thread of their
// own; requests sent before that ends wait in the client, and a later poll starts them. No other
// thread ever sees the world (libcurl's own name-resolver thread sees only libcurl). A callback may
// send, cancel or load scenes; one that throws is logged and the others still run. Requests still
// open when the client goes (with its world) are dropped without a callback.
//
// Time-outs are wall-clock (libcurl's), not the world's clock: a headless run that steps
// simulated time faster than real time still waits real seconds for the network.
//
// Safety, always on: the certificate chain and the host name are verified against the system's
// trusted certificates (plus a request's `caFile`); only https URLs unless a request allows plain
// http; a redirect is followed only when asked for and only to https; the body is capped; hosts
// under the ".invalid" domain fail at once without a lookup (RFC 6761); no proxy for loopback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/HttpRequest.h"

namespace bh {

class HttpClient : public WorldSystem {
  public:
    using RequestId = uint64_t;
    using Callback = std::function<void(HttpResponse)>;

    explicit HttpClient(World& world);
    ~HttpClient() override;

    /// Starts a request; `done` runs once, in a later poll, with the outcome (also for requests
    /// refused at once). Returns an id for cancel(); never 0.
    RequestId send(HttpRequest request, Callback done);
    /// Drops a request; its callback never runs. False when it is no longer open.
    bool cancel(RequestId id);
    /// Requests whose callback has not run yet.
    size_t pendingCount() const;

    /// Moves the transfers on and runs the callbacks of those that ended. The frame loop calls
    /// it; tests and tools without a frame loop may call it themselves.
    void poll();
    /// Blocks up to `milliseconds` for network activity (tests and tools; never the frame loop).
    /// While requests wait for the system's certificates it waits for those instead, up to 10 s,
    /// so a run that steps simulated time sees its first requests go out as later ones do.
    void wait(int milliseconds);

    /// Tests: while held, requests wait as they do while the system's certificates are still
    /// being read at the start of a process (they are sent once released, or fail with
    /// HttpError::Timeout when their time-out passes first).
    static void holdSystemTrustForTests(bool held);

    /// A PEM file trusted on top of the system's certificates for every request that names no
    /// file of its own (--ca-file). Empty: none.
    void setExtraCaFile(std::string path) { extraCaFile_ = std::move(path); }
    const std::string& extraCaFile() const { return extraCaFile_; }

  private:
    struct Transfer;
    struct Impl;
    void finish(Transfer& t, int curlCode);
    std::unique_ptr<Impl> impl_;
    std::string extraCaFile_;
};

}  // namespace bh
