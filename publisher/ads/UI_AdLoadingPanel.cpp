#include "publisher/ads/UI_AdLoadingPanel.h"

#include <exception>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/seq/Sequences.h"
#include "engine/ui/UIImage.h"
#include "publisher/boot/QL_PresistanceUIManager.h"

void UI_AdLoadingPanel::Awake() {
    live = this;
}

void UI_AdLoadingPanel::Start() {
    using PresistanceCanvas::QL_PresistanceUIManager;
    QL_PresistanceUIManager* overlay = QL_PresistanceUIManager::Instance.get();
    if (Logo && overlay && !overlay->gameIcon.empty()) Logo->sprite = overlay->gameIcon;
}

void UI_AdLoadingPanel::Initialize() {
    Deactivate();
}

void UI_AdLoadingPanel::call(std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        bh::Log::error(std::string("[QL] the ad after the loading panel failed: ") + e.what());
    } catch (...) {
        bh::Log::error("[QL] the ad after the loading panel failed");
    }
}

void UI_AdLoadingPanel::SetForInterstitial(std::function<void()> callback) {
    Activate();
    pending_.push_back({world().time().unscaledTime + kSeconds, std::move(callback)});
    if (!object().activeInHierarchy()) {
        // Under a hidden parent nothing can wait here: the show goes on without the panel.
        auto all = std::move(pending_);
        pending_.clear();
        for (auto& w : all) call(w.fn);
        return;
    }
    if (!running_.isRunning()) running_ = startSequence(Run());
}

void UI_AdLoadingPanel::SetForRewarded(std::function<void()> callback) {
    SetForInterstitial(std::move(callback));
}

bh::Sequence UI_AdLoadingPanel::Run() {
    while (!pending_.empty()) {
        const double wait = pending_.front().due - world().time().unscaledTime;
        if (wait > 0) co_await bh::waitRealSeconds(wait);
        Activate();
        if (pending_.empty()) break;
        Waiting w = std::move(pending_.front());
        pending_.erase(pending_.begin());
        call(w.fn);
    }
    Deactivate();
}

void UI_AdLoadingPanel::OnDisable() {
    // Hidden while shows wait (by someone else): they go on now rather than never. A panel that
    // is going away drops them; a rewarded request is then answered by its time-out.
    auto all = std::move(pending_);
    pending_.clear();
    if (isDestroyPending() || object().isDestroyPendingInHierarchy()) return;
    for (auto& w : all) call(w.fn);
}

BH_REGISTER_COMPONENT_BASE(UI_AdLoadingPanel, UI_BasePanel) {
    type.field("Logo", &UI_AdLoadingPanel::Logo);
}
