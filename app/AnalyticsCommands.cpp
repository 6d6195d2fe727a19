/*
 * Registers one driver command that reports the state of analytics. The reply starts from defaults
 * that describe an idle system and is overwritten from the collector client's statistics when
 * there is a client, so scripts find the same basic keys before and after startup.
 */
#include "app/AnalyticsCommands.h"

#include "app/Driver.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "publisher/analytics/ThreadDispatcher.h"
#include "sdk/analytics/GameAnalytics.h"

namespace app {

void addAnalyticsCommands(Driver& driver) {
    driver.add("analytics", "analytics", [](const Driver::Args&) {
        nlohmann::json out = {{"authorised", Quillory_GA_API_Initializer::isAuthrizedToSendData},
                              {"initialised", false},
                              {"queued", 0},
                              {"sent", 0},
                              {"dropped", 0},
                              {"lastStatus", nullptr},
                              {"lastOutcome", ""},
                              {"dispatcherQueued", ThreadDispatcher::queuedCount()},
                              {"lastEvents", nlohmann::json::array()}};
        // Without a client the defaults stand and storeBytes is absent. The statistics are copied
        // once, so the numbers in a reply belong together.
        if (const ga::CollectorClient* client = ga::GameAnalytics::client()) {
            ga::CollectorClient::Stats s = client->stats();
            out["initialised"] = s.initialised;
            out["queued"] = s.queued;
            out["sent"] = s.sent;
            out["dropped"] = s.dropped;
            // A negative status means there has been none yet; the key then keeps its null.
            if (s.lastStatus >= 0) out["lastStatus"] = s.lastStatus;
            out["lastOutcome"] = s.lastOutcome;
            out["storeBytes"] = s.storeBytes;
            for (const std::string& id : s.lastEventIds) out["lastEvents"].push_back(id);
        }
        return out;
    });
}

}  // namespace app
