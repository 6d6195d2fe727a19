#pragma once
// Authorises analytics once tracking consent is answered: only an "authorised" answer, with
// analytics enabled in the live configuration, opens the gate; every other answer keeps it
// closed for the run. The analytics layer builds the sending on this gate.
#include "engine/core/Component.h"
#include "publisher/analytics/QuilloryATTController.h"

class Quillory_GA_API_Initializer : public bh::Component {
    BH_COMPONENT(Quillory_GA_API_Initializer)
  public:
    /// The gate of every analytics event.
    static inline bool isAuthrizedToSendData = false;
    static bool IsAuthrizedToSendData() { return isAuthrizedToSendData; }

    void OnEnable() override;
    void OnDisable() override;
    void ATTUpdated(TrackingAuthorizationStatus status);

    /// Answers seen in this run.
    int answersSeen() const { return answers_; }

  private:
    int token_ = 0;
    int answers_ = 0;
};
