#pragma once
// The publisher's custom events: a type and 1 to 4 parts, queued on the dispatcher and sent on a
// later frame as one design event "<type>:<part>:<part>...".
#include <string>
#include <vector>

#include "publisher/analytics/AnalyticsType.h"

class AnalyticsManager {
  public:
    /// Null `data` is ignored; 0 or more than 4 parts are refused with an error line.
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>* data);
    static void ReportCustomEvent(AnalyticsType type, const std::vector<std::string>& data) {
        ReportCustomEvent(type, &data);
    }

    /// The shared text builder; used only inside queued actions, so only on the main thread.
    static inline std::string stringBuilder;
    static inline std::vector<std::string> PlacementName;

  private:
    static void Send(AnalyticsType type, const std::vector<std::string>& data);
};
