#pragma once
// HTTP requests over libcurl's multi interface, on a thread of the client's own. A world system:
//
//   bh::HttpRequest req;
//   req.url = "https://example.org/config.json";
//   req.timeoutSeconds = 5;
//   req.maxBodyBytes = 256 * 1024;
//   world.system<bh::HttpClient>().send(std::move(req), [](bh::HttpResponse r) {
//       if (r.ok()) use(r.body); else bh::Log::warning(r.errorText);
//   });
//
// Threads: send() checks the URL, makes the request and hands it to the client's transfer
// thread (started with the first request), which runs every transfer, TLS handshakes included,
// and sleeps in libcurl between them. Every frame, early in the Input phase, poll() takes the
// outcomes that thread handed back and runs their callbacks, on the main thread, in the order
// the requests were sent; a frame pays only for taking them (microseconds), never for the
// network. The transfer thread sees requests and their outcomes only, never the world or a
// callback (libcurl's own name-resolver threads see only libcurl). The system's trusted
// certificates are read once per process, on a thread of their own; requests sent before that
// ends wait in the transfer thread. A callback may send, cancel or load scenes; one that throws
// is logged and the others still run. Requests still open when the client goes (with its world)
// are dropped without a callback: the client wakes its thread, which abandons the transfers in
// flight at once (a name look-up under way is left to end by itself), and joins it.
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

    /// Runs the callbacks of the requests that ended since the last poll (never waits). The
    /// frame loop calls it; tests and tools without a frame loop may call it themselves.
    void poll();
    /// Blocks up to `milliseconds` until a request has ended (tests and tools; never the frame
    /// loop).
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
    std::unique_ptr<Impl> impl_;
    std::string extraCaFile_;
};

}  // namespace bh
