/*
 * Runs the consent screen as a timed sequence: wire the buttons, leave early if the terms were
 * accepted before, otherwise show the panel, then the age question, then the accept button.
 * Acceptance is stored in the player preferences, and both the early exit and the accept click end
 * in the same scene-opening step, which yields to a scene switch if one exists.
 */
#include "publisher/analytics/PrivacyPolicyController.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/UIButton.h"
#include "publisher/analytics/UI_AgePanel.h"
#include "publisher/boot/SceneSwitching.h"

bool PrivacyPolicyController::policyAgreed() {
    // A missing entry reads as 0, so a new player counts as not agreed.
    return bh::PlayerPrefs::GetInt(PolicyAgreedPref, 0) == 1;
}

void PrivacyPolicyController::Start() {
    startSequence(Privacy());
}

bh::Sequence PrivacyPolicyController::Privacy() {
    // Hidden before anything else, so the player can't accept until both waits are over.
    if (Accept_Btn) Accept_Btn->object().setActive(false);
    // Listeners are added once per controller; a second run of the sequence would otherwise make
    // one click call its handler twice.
    if (!listening_) {
        listening_ = true;
        // The buttons keep these lambdas, so each tests the reference first and a click does
        // nothing once the controller is gone.
        bh::Ref<PrivacyPolicyController> self(this);
        if (Privacy_Btn)
            Privacy_Btn->onClick.AddListener([self] {
                if (self) self->OnClickPrivayButton();
            });
        if (TermsOfUse_Btn)
            TermsOfUse_Btn->onClick.AddListener([self] {
                if (self) self->OnClickTermsOfUseButton();
            });
        if (Accept_Btn)
            Accept_Btn->onClick.AddListener([self] {
                if (self) self->OnClickContinueButton();
            });
    }
    if (policyAgreed()) {
        openGameScene();
        co_return;
    }

    if (PrivacyPanel) PrivacyPanel->setActive(true);
    co_await bh::waitSeconds(0.5);
    if (uI_AgePanel) uI_AgePanel->Initialize();
    co_await bh::waitSeconds(1);
    if (Accept_Btn) Accept_Btn->object().setActive(true);
}

void PrivacyPolicyController::OnClickContinueButton() {
    // Stored before the scene is opened, so the acceptance is already readable by whatever loads
    // next.
    bh::PlayerPrefs::SetInt(PolicyAgreedPref, 1);
    if (PrivacyPanel) PrivacyPanel->setActive(false);
    bh::Log::debug("OnClickContinueButton");
    openGameScene();
}

void PrivacyPolicyController::openGameScene() {
    if (world().findFirstObjectOfType<QL::SceneSwitching>()) return;  // the switch owns the load
    auto loaded =
        world().system<bh::SceneManager>().loadScene(kGameSceneIndex, bh::LoadMode::Single);
    // A failed load is only logged; after an accept click the panel is already hidden by then.
    if (!loaded) bh::Log::error(loaded.error());
}

void PrivacyPolicyController::OnClickPrivayButton() {
    bh::UrlOpener::open(PrivacyPolicyLink);
}

void PrivacyPolicyController::OnClickTermsOfUseButton() {
    bh::UrlOpener::open(PrivacyPolicyLink);
}

void PrivacyPolicyController::OnClickQuitButton() {
    bh::Log::debug("OnClickQuitButton");
}

BH_REGISTER_COMPONENT(PrivacyPolicyController) {
    using P = PrivacyPolicyController;
    type.field("PrivacyPolicyLink", &P::PrivacyPolicyLink);
    type.field("PrivacyPanel", &P::PrivacyPanel);
    type.field("Accept_Btn", &P::Accept_Btn);
    type.field("Privacy_Btn", &P::Privacy_Btn);
    type.field("TermsOfUse_Btn", &P::TermsOfUse_Btn);
    type.field("uI_AgePanel", &P::uI_AgePanel);
}
