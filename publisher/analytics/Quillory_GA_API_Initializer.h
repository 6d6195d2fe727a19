#pragma once
// Authorises analytics once per run, after tracking consent: only an "authorised" answer, with
// analytics enabled in the live configuration and the SDK settings template present, makes the
// settings object, starts the SDK with the configuration's keys and opens the gate of every
// sender. Every other answer keeps the gate closed for the run.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "publisher/analytics/GA_Events_Tarn.h"
#include "publisher/analytics/QuilloryATTController.h"

class AssignAdIds;

class Quillory_GA_API_Initializer : public bh::Component {
    BH_COMPONENT(Quillory_GA_API_Initializer)
  public:
    /// The gate of every analytics event.
    static inline bool isAuthrizedToSendData = false;
    static bool IsAuthrizedToSendData() { return isAuthrizedToSendData; }

    bh::Prefab GA_Prefeb;                 ///< the SDK settings template, from AssignAdIds
    bh::Ref<bh::Object> GA_Instantiated;  ///< the settings object made from it

    void OnEnable() override;
    void OnDisable() override;
    /// The tracking-consent answer. The configuration is read from the live document
    /// (AssignAdIds); OnGameLaunch is reported in every case and goes out only when authorised.
    void ATTUpdated(TrackingAuthorizationStatus status);

    /// Answers seen in this run.
    int answersSeen() const { return answers_; }

    /// Closes the gate (a new run in the same process: tests).
    static void reset() {
        isAuthrizedToSendData = false;
        TarnGA::GA_Events_Tarn::heldLevelStart = -1;
        TarnGA::GA_Events_Tarn::consentSettled = false;
    }

  private:
    /// Copies the settings template from AssignAdIds; false when it holds none.
    bool takeTemplate(const AssignAdIds& ads);
    int token_ = 0;
    int answers_ = 0;
};
