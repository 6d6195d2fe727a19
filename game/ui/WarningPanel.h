#pragma once
// The game scene's overlay of short messages: a box with an OK button, a message that pops, the
// no-internet box with its retry, and the entry point of the game panels' rewarded-ad requests
// (handed to the ads facade). One lives at a time: a second one removes its own object.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIText;
}
class UI_DummyRewardedAdPanel;

class WarningPanel : public bh::Component {
    BH_COMPONENT(WarningPanel)
  public:
    static inline bh::Ref<WarningPanel> Instance;

    bh::Ref<bh::Object> Warningpanel_WithOk_button;
    bh::Ref<bh::UIText> WarningMessage_WithOK;
    bh::Ref<bh::Object> Warningpanel_With;
    bh::Ref<bh::UIText> WarningMessage;
    bh::Ref<bh::Object> DummyRewardedPanel;
    bh::Ref<UI_DummyRewardedAdPanel> _UI_DummyRewardedAdPanel;  ///< not read
    bh::Ref<bh::Object> InternetWarningpanel_WithOk_button;
    bh::Ref<bh::Object> InternetWarningDelay;  ///< "checking", shown while a retry waits
    bh::Color DefualtColor{1, 1, 1, 1};
    bh::Color NegativeColor{0.92f, 0.3f, 0.24f, 1};
    bool OneTime = false;  ///< the next check that finds a connection says so
    std::function<void(bool)> AdComp_Status;

    void Awake() override;
    void OnDestroy() override;

    void ShowWarning_WithOk_Button(const std::string& Msg);
    void Ok_button();
    void ShowWarning_With(const std::string& Msg, bool IsNeagative);
    /// False (and the no-internet box shown) when the device reports no internet.
    bool InternetConnectivity_WarningPanel();
    void OK_Button_recheckingInternetConnectivirty_ButtonPressed();
    /// Asks the ads facade for a rewarded ad for a game panel; `adStatus` gets its one answer.
    void ShowDummy_AdPanel(std::function<void(bool)> adStatus);
    void WatchedCompleteAd();
    void CancleAd();
    void Show_DummyInterstitialAd() {}

    /// The facade's rewarded ad without a panel (a scene with no warning panel).
    static void RequestRewardedAd(std::function<void(bool)> adStatus);

  private:
    bh::Sequence recheck();
    /// Calls the remembered ad callback once.
    void answer(bool watched);
};
