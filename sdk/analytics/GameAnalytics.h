#pragma once
// The analytics SDK as the game sees it: the settings object (this component, made from its
// template when analytics is authorised) and the static calls that record events.
//
// Initialize() starts the collector client with the keys of the live configuration; until then,
// and whenever the client could not start, every static call does nothing. The component drives
// the client each frame, ends the session on a long pause and when it is destroyed (quit), and
// the queue it leaves is sent on the next start.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "sdk/analytics/CollectorClient.h"

namespace ga {

class GameAnalytics : public bh::Component {
    BH_COMPONENT(GameAnalytics)
  public:
    static constexpr const char* kStoreFileName = "ga_events.sqlite";

    std::string collectorUrl = "https://api.gameanalytics.com";
    std::string build = "1.0";
    float sendInterval = 8;     ///< seconds between two batches
    float requestTimeout = 10;  ///< seconds
    float sessionTimeout = 20;  ///< seconds of pause that end a session

    struct Keys {
        std::string gameKey;
        std::string secretKey;
    };

    /// Starts the client with these keys (the store in the data folder). False, with a log line
    /// that names no key, when the keys or the URL would be refused.
    bool Initialize(const Keys& keys);

    static void NewDesignEvent(std::string_view eventId);
    static void NewDesignEvent(std::string_view eventId, float value);
    static void NewProgressionEvent(ProgressionStatus status, std::string_view name);
    static void NewErrorEvent(ErrorSeverity severity, std::string_view message);

    /// The ad mediation's impression listener for ad revenue. This client sends no revenue
    /// events (the collector protocol it speaks has none), so subscribing changes nothing.
    static void SubscribeMaxImpressions() {}

    static bool IsInitialized();
    /// The running client, or null (read by the driver's `analytics` command).
    static CollectorClient* client();

    /// The transport of the next Initialize; null: the engine's HTTP client of this world.
    static void setTransport(std::shared_ptr<CollectorTransport> transport);
    /// A collector URL that replaces the settings object's (--analytics-url); empty: none.
    static void setUrlOverride(std::string url);
    /// Stops the client (ending its session); for the end of a run and for tests.
    static void shutdown();

    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

  private:
    double now() const;
};

}  // namespace ga
