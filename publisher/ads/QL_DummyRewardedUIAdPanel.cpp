/*
 * Plays a countdown in place of a rewarded ad. R_ad_CallBack is both the stored answer and the
 * busy mark: ShowR_Ad fills it, and the countdown's end, CloseAd and OnDisable all empty it
 * through answer.
 */
#include "publisher/ads/QL_DummyRewardedUIAdPanel.h"

#include <exception>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIText.h"

void QL_DummyRewardedUIAdPanel::answer(bool value) {
    // Emptied before the call, so a callback that asks for another ad finds the panel free.
    RewardCallback cb = std::move(R_ad_CallBack);
    R_ad_CallBack = nullptr;
    if (!cb) return;
    try {
        cb(value);
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] a rewarded callback failed: ") + e.what());
    } catch (...) {
        bh::Log::error("[QL] a rewarded callback failed");
    }
}

void QL_DummyRewardedUIAdPanel::ShowR_Ad(RewardCallback callback) {
    if (R_ad_CallBack) {
        if (callback) callback(false);
        return;
    }
    object().setActive(true);
    // An empty callback is replaced by one that does nothing, because the slot must be filled to
    // mark the panel busy.
    R_ad_CallBack = callback ? std::move(callback) : RewardCallback([](bool) {});
    startSequence(CountDown());
}

bh::Sequence QL_DummyRewardedUIAdPanel::CountDown() {
    float v = 10;
    while (v > 0) {
        if (CountDownText) CountDownText->text = std::to_string(static_cast<int>(v));
        v -= 1;
        co_await bh::waitSeconds(1);
    }
    // Hiding the panel can run OnDisable, which would answer "no". The callback is taken out
    // during the hide and put back so that the player gets the "yes".
    RewardCallback cb = std::move(R_ad_CallBack);
    R_ad_CallBack = nullptr;
    object().setActive(false);
    R_ad_CallBack = std::move(cb);
    answer(true);
}

void QL_DummyRewardedUIAdPanel::CloseAd() {
    RewardCallback cb = std::move(R_ad_CallBack);
    R_ad_CallBack = nullptr;
    object().setActive(false);
    R_ad_CallBack = std::move(cb);
    answer(false);
}

void QL_DummyRewardedUIAdPanel::OnDisable() {
    // Hidden by someone else before its end: no reward, but an answer.
    answer(false);
}

BH_REGISTER_COMPONENT(QL_DummyRewardedUIAdPanel) {
    type.field("CountDownText", &QL_DummyRewardedUIAdPanel::CountDownText);
}
