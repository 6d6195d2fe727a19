/*
 * Runs the boot as one sequence, Loading: it fills the first half of the bar, holds until the
 * terms are accepted, requests the next scene and fills the rest. Progress per frame comes from
 * step and reaches the bar through setFill, which also mirrors it into BootProgress, where the
 * sequence records its current state as well.
 */
#include "publisher/boot/SceneSwitching.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIImage.h"
#include "publisher/analytics/PrivacyPolicyController.h"
#include "publisher/boot/BootProgress.h"

namespace QL {

namespace {
const char* flagText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void SceneSwitching::Start() {
    WaitForTidewell_API = true;
    KeepWaiting = true;
    startSequence(Loading());
}

// Unlike Start, this leaves WaitForTidewell_API as it is. After a completed first half the flag is
// false, so a new run skips that loop and goes straight to the terms check.
void SceneSwitching::StartLoading() {
    KeepWaiting = true;
    startSequence(Loading());
}

void SceneSwitching::PlayAction() {
    object().setActive(false);
}

float SceneSwitching::frameSeconds() const {
    const float dt = world().time().unscaledDeltaTime;
    return dt > kMinFrameStep ? dt : kMinFrameStep;  // also for a clock that stands or is NaN
}

float SceneSwitching::step() const {
    // A LoadingFinishTime of 0, below 0 or NaN fails the test and becomes 0.05 s, so the division
    // stays defined. At the default 3 s, a frame of 0.016 s moves the bar by about 0.0053.
    const float finish = LoadingFinishTime >= kMinFinishTime ? LoadingFinishTime : kMinFinishTime;
    return frameSeconds() / finish;  // NaN or infinite times end at the deadline
}

void SceneSwitching::setFill(float value) {
    // NaN would pass through std::clamp unchanged, so it is turned into 0 first.
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (LoadingBar) LoadingBar->fillAmount = v;
    world().system<BootProgress>().fill = v;
}

bh::Sequence SceneSwitching::Loading() {
    auto& progress = world().system<BootProgress>();
    bh::Log::debug("SceneSwitching Start");
    bootIndex_ = object().scene()->buildIndex();
    bh::Log::debug(std::string("SceneSwitching WaitForTidewell_API=") +
                   flagText(WaitForTidewell_API));
    T_ = 0;
    setFill(0);
    progress.setState(BootSwitchState::Filling);

    // The deadlines count the same least step per frame as the bar, so frames of no time end
    // them too.
    double elapsed = 0;
    while (WaitForTidewell_API) {
        // With the defaults this half lasts until T_ passes 0.5, about 1.5 s. A NaN limit makes
        // the comparison false and ends the half at once.
        if (T_ <= MaxFillLimit * 0.5f) {
            T_ += step();
            setFill(T_);
        } else {
            WaitForTidewell_API = false;
        }
        elapsed += frameSeconds();
        // The flag is tested again so that a bar which finished in this very frame is not reported
        // as stalled.
        if (WaitForTidewell_API && elapsed > kHalfDeadline) {
            bh::Log::warning("[QL] the loading bar stalled; switching to the game scene now");
            WaitForTidewell_API = false;
        }
        co_await bh::nextFrame();
    }

    if (bh::PlayerPrefs::GetInt(PrivacyPolicyController::PolicyAgreedPref, 0) != 1) {
        progress.setState(BootSwitchState::WaitingForTerms);
        // This wait has no deadline, since it depends on the player and not on the clock. An
        // agreement stored in an earlier run skips it.
        co_await bh::waitUntil([] {
            return bh::PlayerPrefs::GetInt(PrivacyPolicyController::PolicyAgreedPref, 0) == 1;
        });
    }

    // The index was read at the start of the sequence: a boot scene at 0 loads the scene at 1.
    async = world().system<bh::SceneManager>().loadSceneAsync(bootIndex_ + 1, bh::LoadMode::Single);
    ++progress.gameSceneRequests;
    progress.gameSceneLoad = async;
    progress.setState(BootSwitchState::Loading);
    bh::Log::debug(std::string("SceneSwitching WaitForTidewell_API=") +
                   flagText(WaitForTidewell_API));

    // The boot scene usually goes with the switch in the next frame, and this sequence with it.
    elapsed = 0;
    // T_ carries on from the first half while the deadline counts from 0 again, so at the defaults
    // this part takes about another 1.5 s.
    while (T_ <= MaxFillLimit && elapsed <= kHalfDeadline) {
        T_ += step();
        setFill(T_);
        elapsed += frameSeconds();
        co_await bh::nextFrame();
    }
    setFill(1);
    co_await bh::waitRealSeconds(0.5);
    auto& scenes = world().system<bh::SceneManager>();
    // Unloads the boot scene only if it is still loaded and still holds this object; otherwise
    // there is nothing left to remove here.
    if (bh::Scene* boot = scenes.getSceneByBuildIndex(bootIndex_); boot && boot == object().scene())
        scenes.unloadSceneAsync(bootIndex_);
    bh::Log::debug("SceneSwitching WaitForTidewell_API= OnLoadEvents_Tidewell");
}

}  // namespace QL

BH_REGISTER_COMPONENT(QL::SceneSwitching) {
    using S = QL::SceneSwitching;
    type.field("LoadingBar", &S::LoadingBar);
    type.field("WaitForTidewell_API", &S::WaitForTidewell_API);
    type.field("KeepWaiting", &S::KeepWaiting);
    type.field("MaxFillLimit", &S::MaxFillLimit);
    type.field("LoadingFinishTime", &S::LoadingFinishTime);
}
