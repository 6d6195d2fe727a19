/*
 * Shows two independent overlays: a warning panel that stays until OK is pressed, and a prompt
 * that a timed sequence hides. Start hides both and connects the button; later calls switch the
 * objects on and off. The outcome of a rewarded request enters through RewardFeedback, which
 * raises a prompt on failure and then passes the status to the stored callback. An object
 * reference that is not set just skips its step.
 */
#include "publisher/boot/QL_WarningManager.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"

namespace PresistanceCanvas {

void QL_WarningManager::Awake() {
    // The first one wins: a duplicate (a later scene's overlay, about to be destroyed with its
    // object) must not take the place of the live one.
    if (Instance && Instance.get() != this) return;
    Instance = this;
}

void QL_WarningManager::Start() {
    if (WarningpanelWithOkbtn) WarningpanelWithOkbtn->setActive(false);
    if (PromptMsg) PromptMsg->setActive(false);
    // The flag keeps the button at one listener even if Start runs again.
    if (OkBtn && !listening_) {
        listening_ = true;
        bh::Ref<QL_WarningManager> self(this);
        OkBtn->onClick.AddListener([self] {
            if (self) self->Ok_button();
        });
    }
}

void QL_WarningManager::ShowWarningWithOkButton(const std::string& Msg) {
    bh::Log::debug("ShowWarning_WithOk_Button");
    if (WarningMessageTxt) WarningMessageTxt->text = Msg;
    if (WarningpanelWithOkbtn) WarningpanelWithOkbtn->setActive(true);
}

void QL_WarningManager::Ok_button() {
    if (WarningpanelWithOkbtn) WarningpanelWithOkbtn->setActive(false);
}

void QL_WarningManager::Prompt(const std::string& Msg) {
    ++prompts_;
    if (PromptMsgTxt) PromptMsgTxt->text = Msg;
    if (PromptMsg) {
        // Off and on again: its appear animation starts over.
        PromptMsg->setActive(false);
        PromptMsg->setActive(true);
        // The earlier hide is cancelled first. Otherwise a prompt shown at 0 s and another at 2 s
        // would both vanish at 2.5 s, instead of the second staying until 4.5 s.
        stopSequence(promptHide_);
        promptHide_ = startSequence(HidePromptLater());
    }
}

bh::Sequence QL_WarningManager::HidePromptLater() {
    co_await bh::waitRealSeconds(kPromptSeconds);
    if (PromptMsg) PromptMsg->setActive(false);
}

void QL_WarningManager::ReqForRewardedCallback(std::function<void(bool)> callback) {
    // Holds one callback at a time: a new one replaces the old, and it stays set after
    // RewardFeedback has called it.
    AdComp_Status = std::move(callback);
}

void QL_WarningManager::RewardFeedback(bool status) {
    if (status)
        bh::Log::debug("RewardFeedback_Available");
    else
        Prompt("Reward Not Avalible");
    if (AdComp_Status) AdComp_Status(status);
}

bool QL_WarningManager::warningShowing() const {
    // Looks at the whole hierarchy, so a panel switched on under an inactive parent does not count
    // as showing.
    return WarningpanelWithOkbtn && WarningpanelWithOkbtn->activeInHierarchy();
}

bool QL_WarningManager::promptShowing() const {
    return PromptMsg && PromptMsg->activeInHierarchy();
}

}  // namespace PresistanceCanvas

BH_REGISTER_COMPONENT(PresistanceCanvas::QL_WarningManager) {
    using W = PresistanceCanvas::QL_WarningManager;
    type.field("OkBtn", &W::OkBtn);
    type.field("WarningpanelWithOkbtn", &W::WarningpanelWithOkbtn);
    type.field("WarningMessageTxt", &W::WarningMessageTxt);
    type.field("PromptMsg", &W::PromptMsg);
    type.field("PromptMsgTxt", &W::PromptMsgTxt);
}
