#pragma once
// Our stand-in for the platform's tracking-consent prompt (a world system:
// world.system<sdk::TrackingConsent>()). This desktop platform has no system prompt and no
// advertising identifier, so the stand-in answers every request at once, inside the call, with
// `answer` (authorised unless the application sets another status, --consent), and shows the
// answer for a moment on its screen (sdk::TrackingConsentPrompt) when the scene has one.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/World.h"

namespace sdk {

class TrackingConsentPrompt;

/// The prompt's answer, with the plug-in's numeric values.
enum class TrackingAuthorizationStatus : int {
    NOT_DETERMINED = 0,
    RESTRICTED = 1,
    DENIED = 2,
    AUTHORIZED = 3,
};

/// "NOT_DETERMINED", "RESTRICTED", "DENIED", "AUTHORIZED".
const char* toString(TrackingAuthorizationStatus status);
/// Reads a status by its name in any case, with "-" or " " for "_" ("not-determined"), or the
/// British "authorised"; false for anything else.
bool parseTrackingStatus(std::string_view text, TrackingAuthorizationStatus& out);

class TrackingConsent : public bh::WorldSystem {
  public:
    using Answer = std::function<void(TrackingAuthorizationStatus)>;

    explicit TrackingConsent(bh::World&) {}

    /// What every request is answered with.
    TrackingAuthorizationStatus answer = TrackingAuthorizationStatus::AUTHORIZED;

    /// Asks for consent; `done` runs before this returns.
    void requestAuthorization(const Answer& done);
    int requestCount() const { return requests_; }
    /// The device's advertising identifier: this platform has none, so it is empty.
    std::string advertisingIdentifier() const { return {}; }

    /// The screen that shows the answers (set by the screen itself while it is enabled).
    void setScreen(TrackingConsentPrompt* screen);

  private:
    bh::Ref<TrackingConsentPrompt> screen_;
    int requests_ = 0;
};

}  // namespace sdk
