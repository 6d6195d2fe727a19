#pragma once
// The no-internet warning: every DelayBetweenInternetCheck seconds (at least 1) it asks the
// platform for internet reachability and shows the warning with an OK button while there is
// none. The warning stays up until OK is pressed; OK shows the checking indicator and checks
// again 1.5 s later, and a check that then finds the internet back prompts
// "Connected To Internet" once.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIButton;
}

namespace PresistanceCanvas {

class QL_InternetConnectionPanel : public bh::Component {
    BH_COMPONENT_NAMED(QL_InternetConnectionPanel, "PresistanceCanvas.QL_InternetConnectionPanel")
  public:
    /// The first one created; a later one leaves it in place.
    static inline bh::Ref<QL_InternetConnectionPanel> Instance;
    static constexpr double kRecheckSeconds = 1.5;
    static constexpr const char* kConnectedPrompt = "Connected To Internet";

    bh::Ref<bh::Object> InternetWarningpanel_WithOk_button;
    bh::Ref<bh::Object> InternetWarningDelay;
    bool OneTime = false;
    bool isShowing = false;
    /// The warning's OK button (scene data).
    bh::Ref<bh::UIButton> OkButton;

    void Awake() override;
    void Start() override;

    /// One check; true when the internet is reachable.
    bool InternetConnectivity_WarningPanel();
    /// Starts the check loop with this period in seconds (clamped to at least 1).
    void checkInternetConnectionAtINterval(double LapsTime);
    void OK_Button_recheckingInternetConnectivirty_ButtonPressed();

    /// Checks run since start, and the period of the running loop (0: none).
    int checkCount() const { return checks_; }
    double period() const { return period_; }
    bool checking() const;

  private:
    bh::Sequence CheckLoop(double period);
    bh::Sequence RecheckLater();
    bh::SeqHandle loop_;
    int checks_ = 0;
    double period_ = 0;
    bool listening_ = false;
};

}  // namespace PresistanceCanvas
