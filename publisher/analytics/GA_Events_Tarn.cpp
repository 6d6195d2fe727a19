/*
 * Passes gameplay events to GameAnalytics while the initializer's flag allows it and otherwise
 * drops them. The exception is a numbered level start before the consent answer: its level is kept
 * in static state until ConsentAnswered sends or forgets it.
 */
#include "publisher/analytics/GA_Events_Tarn.h"

#include "publisher/analytics/Quillory_GA_API_Initializer.h"
#include "sdk/analytics/GameAnalytics.h"

using ga::GameAnalytics;
using ga::ProgressionStatus;

namespace TarnGA {

bool GA_Events_Tarn::IsAuthrizedToSendData() {
    // Read afresh for each event, so a change of the flag takes effect from the next call.
    return Quillory_GA_API_Initializer::isAuthrizedToSendData;
}

void GA_Events_Tarn::OnGameLaunch() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewDesignEvent("OnGameLaunch");
}

void GA_Events_Tarn::OnLevelStart() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Start, "OnLevelStart");
}

void GA_Events_Tarn::OnLevelStart(int LevelID) {
    // Recorded ahead of the gate, so both values also cover starts that are held or dropped.
    lastLevelStart = LevelID;
    ++levelStartCount;
    if (!IsAuthrizedToSendData()) {
        // There is room for one level: starts of 3 and then 4 before the answer leave only 4 to
        // send. Once consent is settled, a blocked start is not kept.
        if (!consentSettled) heldLevelStart = LevelID;
        return;
    }
    GameAnalytics::NewDesignEvent("LevelStart_" + std::to_string(LevelID));
}

void GA_Events_Tarn::ConsentAnswered(bool authorised) {
    const int held = heldLevelStart;
    // Cleared whatever the answer is, so a second call cannot send the same start again.
    heldLevelStart = -1;
    consentSettled = true;
    // The initializer's flag must already be set when this is called, or the held start is lost
    // despite a yes. Level 0 counts as held; -1 means none.
    if (authorised && held >= 0 && IsAuthrizedToSendData())
        GameAnalytics::NewDesignEvent("LevelStart_" + std::to_string(held));
}

void GA_Events_Tarn::OnLevelComplete() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Complete, "OnLevelComplete");
}

void GA_Events_Tarn::OnLevelComplete(int LevelID) {
    if (!IsAuthrizedToSendData()) return;
    // No underscore here, unlike the start event: level 7 gives "LevelComplete7" but
    // "LevelStart_7".
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Complete,
                                       "LevelComplete" + std::to_string(LevelID));
}

void GA_Events_Tarn::OnLevelFail() {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Fail, "OnLevelFail");
}

void GA_Events_Tarn::OnLevelFail(int LevelID) {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewProgressionEvent(ProgressionStatus::Fail,
                                       "LevelFail" + std::to_string(LevelID));
}

void GA_Events_Tarn::SendCustomEvent(const std::string& eventInfo) {
    if (customEventTap) customEventTap(eventInfo);
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewDesignEvent(eventInfo);
}

void GA_Events_Tarn::SendCustomEvent(const std::string& eventInfo, float eventValue) {
    if (!IsAuthrizedToSendData()) return;
    GameAnalytics::NewDesignEvent(eventInfo, eventValue);
}

void GA_Events_Tarn::Send_Helper_Unlock_OR_Upgrade_Event(const std::string& eventInfo,
                                                         int eventValue) {
    if (!IsAuthrizedToSendData()) return;
    // A float holds whole numbers exactly up to 16,777,216; larger values may be rounded.
    GameAnalytics::NewDesignEvent(eventInfo, static_cast<float>(eventValue));
}

}  // namespace TarnGA
