/*
 * Answers consent requests at once with a preset status and converts statuses to and from their
 * names. A request counts itself, passes the status to the registered screen if there is one, then
 * to the caller's callback, all before it returns.
 */
#include "sdk/consent/TrackingConsent.h"

#include <cctype>

#include "sdk/consent/TrackingConsentPrompt.h"

namespace sdk {

const char* toString(TrackingAuthorizationStatus status) {
    switch (status) {
        case TrackingAuthorizationStatus::NOT_DETERMINED:
            return "NOT_DETERMINED";
        case TrackingAuthorizationStatus::RESTRICTED:
            return "RESTRICTED";
        case TrackingAuthorizationStatus::DENIED:
            return "DENIED";
        case TrackingAuthorizationStatus::AUTHORIZED:
            return "AUTHORIZED";
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return "NOT_DETERMINED";
}

bool parseTrackingStatus(std::string_view text, TrackingAuthorizationStatus& out) {
    std::string key;
    for (char c : text)
        key += (c == '-' || c == ' ')
                   ? '_'
                   : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (key == "AUTHORISED") key = "AUTHORIZED";
    for (auto s :
         {TrackingAuthorizationStatus::NOT_DETERMINED, TrackingAuthorizationStatus::RESTRICTED,
          TrackingAuthorizationStatus::DENIED, TrackingAuthorizationStatus::AUTHORIZED})
        if (key == toString(s)) {
            out = s;
            return true;
        }
    // No name matched, so out keeps the value the caller gave it.
    return false;
}

void TrackingConsent::requestAuthorization(const Answer& done) {
    ++requests_;
    // Read once, so the screen and the callback get the same status even if answer changes in
    // between.
    const TrackingAuthorizationStatus given = answer;
    if (TrackingConsentPrompt* screen = screen_.get()) screen->show(given);
    if (done) done(given);
}

void TrackingConsent::setScreen(TrackingConsentPrompt* screen) {
    screen_ = screen;
}

}  // namespace sdk
