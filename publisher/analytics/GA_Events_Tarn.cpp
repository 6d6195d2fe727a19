#include "publisher/analytics/GA_Events_Tarn.h"

#include "engine/platform/Log.h"

void GA_Events_Tarn::OnLevelStart(int LevelID) {
    lastLevelStart = LevelID;
    ++levelStartCount;
    bh::Log::debug("analytics: level start " + std::to_string(LevelID));
}

void GA_Events_Tarn::OnLevelComplete(int LevelID) {
    bh::Log::debug("analytics: level complete " + std::to_string(LevelID));
}

void GA_Events_Tarn::SendCustomEvent(const std::string& eventInfo) {
    bh::Log::debug("analytics: " + eventInfo);
}
