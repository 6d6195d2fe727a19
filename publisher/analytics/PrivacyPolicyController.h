#pragma once
// The privacy screen: the player accepts the terms once ("PolicyAgreed" = 1), after which the
// screen never shows again. The accept button appears about 1.5 seconds after the screen, once
// the age question is up. The privacy and terms buttons open the terms page in the browser
// (https links only).
//
// The screen does not load the game scene itself: in the boot scene, QL.SceneSwitching is the one
// owner of that load and waits for the acceptance. Only a privacy screen in a scene without a
// scene switch opens the game scene (build index 1): on acceptance, or at once when the terms
// were accepted before.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIButton;
}
class UI_AgePanel;

class PrivacyPolicyController : public bh::Component {
    BH_COMPONENT(PrivacyPolicyController)
  public:
    static constexpr const char* PolicyAgreedPref = "PolicyAgreed";
    static constexpr int kGameSceneIndex = 1;

    std::string PrivacyPolicyLink;  ///< the terms page (https)
    bh::Ref<bh::Object> PrivacyPanel;
    bh::Ref<bh::UIButton> Accept_Btn;
    bh::Ref<bh::UIButton> Privacy_Btn;
    bh::Ref<bh::UIButton> TermsOfUse_Btn;
    bh::Ref<UI_AgePanel> uI_AgePanel;

    void Start() override;
    void OnClickContinueButton();
    void OnClickPrivayButton();
    void OnClickTermsOfUseButton();
    /// No button is wired to it, and the engine has no quit request yet: it only logs.
    void OnClickQuitButton();

    static bool policyAgreed();

  private:
    bh::Sequence Privacy();
    /// Opens the game scene, unless a scene switch is there to do it.
    void openGameScene();
    bool listening_ = false;
};
