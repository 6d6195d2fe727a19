#pragma once
// Warnings over every scene: a panel with a message and an OK button, and a short prompt whose
// appear animation plays again each time it is shown. It also relays the answer of a rewarded
// request ("Reward Not Avalible" when there is none).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIButton;
class UIText;
}  // namespace bh

namespace PresistanceCanvas {

class QL_WarningManager : public bh::Component {
    BH_COMPONENT_NAMED(QL_WarningManager, "PresistanceCanvas.QL_WarningManager")
  public:
    /// The first one created; a later one leaves it in place.
    static inline bh::Ref<QL_WarningManager> Instance;
    /// How long a prompt stays up (its appear animation and a short read), real seconds.
    static constexpr double kPromptSeconds = 2.5;

    bh::Ref<bh::UIButton> OkBtn;
    bh::Ref<bh::Object> WarningpanelWithOkbtn;
    bh::Ref<bh::UIText> WarningMessageTxt;
    bh::Ref<bh::Object> PromptMsg;
    bh::Ref<bh::UIText> PromptMsgTxt;
    std::function<void(bool)> AdComp_Status;

    void Awake() override;
    void Start() override;

    void ShowWarningWithOkButton(const std::string& Msg);
    void Ok_button();
    void Prompt(const std::string& Msg);
    void ReqForRewardedCallback(std::function<void(bool)> callback);
    void RewardFeedback(bool status);

    /// Whether the warning panel and the prompt are up.
    bool warningShowing() const;
    bool promptShowing() const;
    /// Times a prompt was shown since start.
    int promptCount() const { return prompts_; }

  private:
    bh::Sequence HidePromptLater();
    bh::SeqHandle promptHide_;
    int prompts_ = 0;
    bool listening_ = false;
};

}  // namespace PresistanceCanvas
