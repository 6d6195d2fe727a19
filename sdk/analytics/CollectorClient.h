#pragma once
// Our client of the analytics collector's REST protocol (version 2): sessions, the offline queue,
// and the batches sent every few seconds.
//
//   POST <url>/v2/<game key>/init    once per session; the answer's server_ts gives the clock
//                                    offset applied to every client_ts sent
//   POST <url>/v2/<game key>/events  a JSON array of at most 500 events and 1 MB
//
// Bodies are gzip-compressed; the "Authorization" header is the signature of the compressed
// bytes (Signature). 200 or 204 deletes a batch from the queue, no answer keeps it for the next
// try, any other status drops it with one log line. The secret key is held here only to sign;
// it is never logged, stored or sent.
//
// `now` arguments are seconds on a monotonic clock (the world's real time); client_ts values come
// from the unix clock given to the constructor.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/analytics/Annotations.h"
#include "sdk/analytics/CollectorTransport.h"
#include "sdk/analytics/EventRules.h"
#include "sdk/analytics/EventStore.h"

namespace ga {

struct CollectorSettings {
    std::string url;  ///< "https://host[:port]" without the "/v2/..." path
    std::string gameKey;
    std::string secretKey;
    std::string build;
    double sendInterval = 8;     ///< seconds between two batches
    size_t batchLimit = 500;     ///< events per batch
    size_t bodyLimit = 1000000;  ///< bytes of one uncompressed body
    double requestTimeout = 10;  ///< seconds before a request counts as unanswered
    double sessionTimeout = 20;  ///< a pause longer than this ends the session
};

class CollectorClient {
  public:
    using UnixClock = std::function<int64_t()>;
    static int64_t systemUnixTime();

    struct Stats {
        int64_t queued = 0;   ///< events waiting (stored and in memory)
        int64_t sent = 0;     ///< events the collector took in this run
        int64_t dropped = 0;  ///< refused by a status, by the rules or by the caps
        int lastStatus = -1;  ///< HTTP status of the last answer; 0 no answer; -1 nothing sent
        std::string lastOutcome;
        bool initialised = false;  ///< the collector answered this session's init
        bool enabled = true;       ///< false once the collector turned analytics off
        bool refused = false;      ///< the collector refused this run's init (keys)
        int64_t storeBytes = 0;
        std::deque<std::string> lastEventIds;  ///< oldest first, at most 10
    };

    explicit CollectorClient(CollectorTransport& transport, UnixClock clock = systemUnixTime);
    ~CollectorClient();
    CollectorClient(const CollectorClient&) = delete;
    CollectorClient& operator=(const CollectorClient&) = delete;

    /// Opens the queue in `storeFile` and starts a session. False with `error` for settings the
    /// collector would refuse (keys of the wrong form, a URL that is not https) or no usable
    /// queue; nothing is recorded then.
    bool start(const std::filesystem::path& storeFile, CollectorSettings settings, double now,
               std::string& error);
    /// Ends the session and writes the queue; what is left is sent on the next start.
    void stop(double now);
    bool running() const { return running_; }
    /// A request is on its way.
    bool busy() const { return inFlight_; }

    void design(std::string_view eventId, std::optional<double> value = std::nullopt);
    void progression(ProgressionStatus status, std::string_view name);
    void error(ErrorSeverity severity, std::string_view message);

    /// Once per frame: writes new events, and sends the init or the next batch when due.
    void update(double now);
    /// Pause and resume of the application; a pause longer than the session time-out ends the
    /// session and the resume starts a new one.
    void pause(bool paused, double now);

    Stats stats() const;
    const Annotations& annotations() const { return annotations_; }
    EventStore& store() { return store_; }

  private:
    void startSession(double now);
    void endSession(double now, int64_t clientTs);
    void record(std::string_view category, std::string_view eventId, std::string members);
    void sendInit(double now);
    void sendBatch(double now);
    void post(std::string_view route, std::string body,
              std::function<void(const CollectorTransport::Response&)> then);
    void onInitAnswer(const CollectorTransport::Response& r);
    void onBatchAnswer(const CollectorTransport::Response& r, int64_t first, int64_t last,
                       size_t count);
    void remember(std::string id);

    CollectorTransport& transport_;
    UnixClock clock_;
    CollectorSettings settings_;
    EventStore store_;
    Annotations annotations_;
    std::string fragment_;
    bool running_ = false;
    bool inFlight_ = false;
    bool initialised_ = false;
    bool enabled_ = true;   ///< false once the collector turned this game off: nothing recorded
    bool refused_ = false;  ///< the init was refused (keys): events are kept, nothing sent
    bool capWarned_ = false;
    int64_t offset_ = 0;  ///< server unix time minus ours, seconds
    double sessionStart_ = 0;
    double pausedAt_ = -1;
    double nextInitAt_ = 0, nextSendAt_ = 0, now_ = 0;
    double nextFlushAt_ = 0;  ///< after a failed write of the queue, when to try again
    int64_t sent_ = 0, dropped_ = 0;
    int lastStatus_ = -1;
    std::string lastOutcome_;
    std::deque<std::string> lastIds_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ga
