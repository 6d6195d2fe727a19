/*
 * Counts down on a visible panel and reports the outcome through a stored callback, which both the
 * finished countdown and an early close reach through answer.
 */
#include "game/ui/UI_DummyRewardedAdPanel.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/ui/UIText.h"

void UI_DummyRewardedAdPanel::ShowR_Ad(std::function<void(bool)> callback) {
    object().setActive(true);
    R_ad_CallBack = std::move(callback);
    startSequence(countDown());
}

bh::Sequence UI_DummyRewardedAdPanel::countDown() {
    // Shows 10 down to 1 for a second each; 0 is never displayed.
    for (int T = kSeconds; T > 0; --T) {
        if (CountDownText) CountDownText->text = std::to_string(T);
        co_await bh::waitSeconds(1);
    }
    object().setActive(false);
    answer(true);
}

void UI_DummyRewardedAdPanel::CloseAd() {
    object().setActive(false);
    answer(false);
}

void UI_DummyRewardedAdPanel::answer(bool watched) {
    // One answer per showing: the callback leaves the panel before it runs.
    auto callback = std::move(R_ad_CallBack);
    // Cleared before the call, so a callback that opens the panel again keeps its new callback.
    R_ad_CallBack = nullptr;
    if (callback) callback(watched);
}

BH_REGISTER_COMPONENT(UI_DummyRewardedAdPanel) {
    type.field("CountDownText", &UI_DummyRewardedAdPanel::CountDownText);
}
