/*
 * Asks for tracking consent and passes the answer on. Both the prompt's callback and the path
 * without a current world end in UpdateATTStatus, which stores the answer and raises the two
 * events.
 */
#include "publisher/analytics/QuilloryATTController.h"

#include <string>

#include "engine/core/World.h"
#include "engine/platform/Log.h"

void QuilloryATTController::PreInitialize_ATT() {
    bh::Log::debug("PreInitialize_ATT");
}

void QuilloryATTController::ShowATT() {
    bh::Log::debug("ShowATT");
    if (!bh::World::hasCurrent()) {
        UpdateATTStatus(TrackingAuthorizationStatus::AUTHORIZED);
        return;
    }
    bh::World::current().system<sdk::TrackingConsent>().requestAuthorization(
        &QuilloryATTController::OnAuthorizationRequestDone);
}

void QuilloryATTController::UpdateATTStatus(TrackingAuthorizationStatus status) {
    // Stored before either event, so a subscriber that calls lastStatus() gets the new answer.
    lastStatus_ = status;
    ATT_AuthorizationStatusUpdate.Invoke(status);
    onAutharizationComplete.Invoke();
}

void QuilloryATTController::OnAuthorizationRequestDone(TrackingAuthorizationStatus status) {
    bh::Log::debug(std::string("AuthorizationStatus: ") + sdk::toString(status));
    // Subscribers run inside this call, so the world is checked again below before it is used.
    UpdateATTStatus(status);
    // Whether there is an advertising identifier, never the identifier itself.
    const bool hasId =
        bh::World::hasCurrent() &&
        !bh::World::current().system<sdk::TrackingConsent>().advertisingIdentifier().empty();
    bh::Log::debug(std::string("IDFA: ") + (hasId ? "present" : "none"));
}
