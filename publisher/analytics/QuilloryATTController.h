#pragma once
// Tracking consent: the hinge between the settled configuration and the start of analytics and
// ads. ShowATT asks the platform's consent prompt (on this platform our stand-in,
// sdk::TrackingConsent, which answers at once); the answer raises the status event, then the
// completion event. Each subscriber is called on its own, and the completion event is always
// raised, whatever the status and whatever a status subscriber does.
#include "publisher/boot/Action.h"
#include "sdk/consent/TrackingConsent.h"

using TrackingAuthorizationStatus = sdk::TrackingAuthorizationStatus;

class QuilloryATTController {
  public:
    /// The answer: subscribers decide what it allows (analytics starts only when authorised).
    static inline QL::Action<TrackingAuthorizationStatus> ATT_AuthorizationStatusUpdate{
        "ATT_AuthorizationStatusUpdate"};
    /// Consent is settled, whatever the answer: the ads may start.
    static inline QL::Action<> onAutharizationComplete{"onAutharizationComplete"};

    static void PreInitialize_ATT();
    static void ShowATT();
    static void UpdateATTStatus(TrackingAuthorizationStatus status);
    /// The prompt's answer handler.
    static void OnAuthorizationRequestDone(TrackingAuthorizationStatus status);

    /// The last answer of this run (NOT_DETERMINED before any).
    static TrackingAuthorizationStatus lastStatus() { return lastStatus_; }

  private:
    static inline TrackingAuthorizationStatus lastStatus_ =
        TrackingAuthorizationStatus::NOT_DETERMINED;
};
