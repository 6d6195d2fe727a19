/*
 * Decides when the rating pop-up may appear and records what the player answered. The event
 * counter and the answer live in PlayerPrefs, while the open state and the close callback live in
 * the object. ShowIfConditionsMet asks ShouldShow and then hands over to ForceShow; Respond ends
 * that showing.
 */
#include "sdk/rateus/RateGamePopup.h"

#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"

namespace sdk {

void RateGamePopup::IncreaseCustomEvents() {
    bh::PlayerPrefs::SetInt(kEventsPref, customEvents() + 1);
}

int RateGamePopup::customEvents() const {
    return bh::PlayerPrefs::GetInt(kEventsPref, 0);
}

RateGamePopup::Answer RateGamePopup::answer() const {
    int a = bh::PlayerPrefs::GetInt(kAnswerPref, 0);
    return a >= 0 && a <= 3 ? static_cast<Answer>(a) : Answer::None;
}

bool RateGamePopup::ShouldShow() const {
    if (showing_) return false;
    const int events = customEvents();
    switch (answer()) {
        case Answer::Rated:
        case Answer::Never:
            return false;
        case Answer::Later:
            // With the default of 3, "Later" chosen at event 5 stores 5, so the pop-up is allowed
            // again from event 8.
            return events - bh::PlayerPrefs::GetInt(kLaterAtPref, 0) >= eventsAfterLater;
        case Answer::None:
            break;
    }
    return events >= eventsBeforePrompt;
}

bool RateGamePopup::ShowIfConditionsMet(std::function<void()> onClosed) {
    if (!ShouldShow()) return false;
    ForceShow(std::move(onClosed));
    return true;
}

void RateGamePopup::ForceShow(std::function<void()> onClosed) {
    showing_ = true;
    ++shown_;
    onClosed_ = std::move(onClosed);
}

void RateGamePopup::Respond(Answer a) {
    if (!showing_) return;
    showing_ = false;
    // None closes the pop-up but leaves an earlier stored answer as it was.
    if (a != Answer::None) bh::PlayerPrefs::SetInt(kAnswerPref, static_cast<int>(a));
    if (a == Answer::Later) bh::PlayerPrefs::SetInt(kLaterAtPref, customEvents());
    if (a == Answer::Rated && !storeUrl.empty()) bh::UrlOpener::open(storeUrl);
    // Taken out first: the callback may show the pop-up again.
    auto closed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (closed) closed();
}

}  // namespace sdk
