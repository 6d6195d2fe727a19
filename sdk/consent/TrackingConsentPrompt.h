#pragma once
// The stand-in consent prompt's screen: a small panel that shows the answer the prompt gave
// ("Tracking: authorised") for `ShowSeconds` of real time, then hides. It registers itself with
// sdk::TrackingConsent while it is enabled.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "sdk/consent/TrackingConsent.h"

namespace bh {
class UIText;
}

namespace sdk {

class TrackingConsentPrompt : public bh::Component {
    BH_COMPONENT(TrackingConsentPrompt)
  public:
    bh::Ref<bh::Object> Panel;
    bh::Ref<bh::UIText> AnswerText;
    /// Real seconds the answer stays up.
    float ShowSeconds = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
    void show(TrackingAuthorizationStatus status);
    /// The text the panel shows for `status`.
    static std::string answerText(TrackingAuthorizationStatus status);

  private:
    bh::Sequence HideLater();
    bh::SeqHandle hiding_;
};

}  // namespace sdk
