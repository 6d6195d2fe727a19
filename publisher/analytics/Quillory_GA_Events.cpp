/*
 * Sends the game's launch, level and custom events to GameAnalytics. Each sender first tests the
 * shared gate, which Quillory_GA_API_Initializer sets when the consent answer arrives. An event
 * raised while the gate is closed is dropped, not kept for later, so callers need no check of
 * their own.
 */
#include "publisher/analytics/Quillory_GA_Events.h"

#include "engine/platform/Log.h"
#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "sdk/analytics/GameAnalytics.h"

using ga::GameAnalytics;
using ga::ProgressionStatus;

bool Quillory_GA_Events::IsAuthrizedToSendData() {
    // Read afresh on each call, so a change of the gate takes effect with the next event.
    return Quillory_GA_API_Initializer::isAuthrizedToSendData;
}

void Quillory_GA_Events::OnGameLaunch() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewDesignEvent("OnGameLaunch");
}

void Quillory_GA_Events::OnLevelStart() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Start, "OnLevelStart");
}

void Quillory_GA_Events::OnLevelComplete() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Complete, "OnLevelComplete");
}

void Quillory_GA_Events::OnLevelFail() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Fail, "OnLevelFail");
}

void Quillory_GA_Events::OnLevelStart(int LevelID) {
    if (!IsAuthrizedToSendData()) return;
    // The id becomes part of the event name, so each level counts under its own name: level 7
    // gives "LevelStart_7".
    GameAnalytics::NewDesignEvent("LevelStart_" + std::to_string(LevelID));
}

void Quillory_GA_Events::OnLevelComplete(int LevelID) {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Complete,
                                       "LevelComplete" + std::to_string(LevelID));
}

void Quillory_GA_Events::OnLevelFail(int LevelID) {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Fail,
                                       "LevelFail" + std::to_string(LevelID));
}

void Quillory_GA_Events::SendCustomEvent(const std::string& eventInfo) {
    // Tested before the log line too, so a dropped event leaves no trace in the log.
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewDesignEvent(eventInfo);
    bh::Log::debug("[QL][GA] design event: " + eventInfo);
}

void Quillory_GA_Events::SendCustomEvent(const std::string& eventInfo, float eventValue) {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewDesignEvent(eventInfo, eventValue);
}
