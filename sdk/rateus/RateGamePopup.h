#pragma once
// Our stand-in for the rate-this-game pop-up service: a counter of custom events and a pop-up it
// shows when its own conditions are met. Conditions: at least `eventsBeforePrompt` custom events
// counted, the player has neither rated nor declined for good, and, after "Later", at least
// `eventsAfterLater` more events. The counter and the answer are kept in the preference store,
// so they hold across runs. A world system: world.system<sdk::RateGamePopup>(); a
// RateGamePopupView in the overlay shows the pop-up.
#include <functional>

#include "engine/core/World.h"

namespace sdk {

class RateGamePopup : public bh::WorldSystem {
  public:
    enum class Answer { None = 0, Rated = 1, Later = 2, Never = 3 };
    static constexpr const char* kEventsPref = "RateGamePopup.Events";
    static constexpr const char* kAnswerPref = "RateGamePopup.Answer";
    static constexpr const char* kLaterAtPref = "RateGamePopup.LaterAt";

    explicit RateGamePopup(bh::World&) {}

    int eventsBeforePrompt = 3;
    int eventsAfterLater = 3;
    /// The store page opened by "Rate now" (https only; empty: none).
    std::string storeUrl;

    void IncreaseCustomEvents();
    int customEvents() const;
    Answer answer() const;
    /// Whether the conditions allow the pop-up now.
    bool ShouldShow() const;
    /// Shows the pop-up when ShouldShow(); `onClosed` runs once when it closes. False when not
    /// shown (then `onClosed` is dropped).
    bool ShowIfConditionsMet(std::function<void()> onClosed);
    /// Shows the pop-up whatever the conditions.
    void ForceShow(std::function<void()> onClosed = {});
    bool showing() const { return showing_; }
    int timesShown() const { return shown_; }
    /// The player's answer: closes the pop-up, keeps the answer and runs the close callback.
    void Respond(Answer a);

  private:
    bool showing_ = false;
    int shown_ = 0;
    std::function<void()> onClosed_;
};

}  // namespace sdk
