#pragma once
// The boot scene's loading bar and its switch to the game scene, the scene after the boot scene
// in the build list. The switch is driven by time alone: the bar fills its first half in about
// MaxFillLimit x LoadingFinishTime / 2 seconds, then the game scene loads, replacing the boot
// scene. It never waits for the network.
//
// This component is the one owner of that load: it starts it only once the terms have been
// accepted ("PolicyAgreed" = 1), so the privacy screen is never thrown away and the game scene
// never loads twice. The bar runs on unscaled time, with a positive least step per frame and a
// hard deadline, so no frame time and no scene value can stall the boot.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/SceneOperation.h"
#include "engine/seq/Sequence.h"

namespace bh {
class UIImage;
}

namespace QL {

class SceneSwitching : public bh::Component {
    BH_COMPONENT_NAMED(SceneSwitching, "QL.SceneSwitching")
  public:
    bh::Ref<bh::UIImage> LoadingBar;  ///< its fill amount (0 to 1) is the bar
    /// While true the bar fills its first half and the switch has not started.
    bool WaitForTidewell_API = true;
    bool KeepWaiting = true;      ///< set and cleared, read by nothing
    float MaxFillLimit = 1;       ///< bar progress at which loading counts as finished
    float LoadingFinishTime = 3;  ///< seconds the bar takes to advance by 1
    std::shared_ptr<bh::SceneOperation> async;  ///< the game scene's load, once started

    /// The least LoadingFinishTime used (seconds) and the least step of a frame (seconds).
    static constexpr float kMinFinishTime = 0.05f;
    static constexpr float kMinFrameStep = 0.001f;
    /// Each half of the bar ends at the latest this many unscaled seconds after it began (each
    /// frame counted as at least kMinFrameStep).
    static constexpr double kHalfDeadline = 10;

    void Start() override;
    void StartLoading();
    void EndLoading() { KeepWaiting = false; }
    void PlayAction();

    /// The bar progress T of the running sequence.
    float progress() const { return T_; }

  private:
    bh::Sequence Loading();
    float frameSeconds() const;
    float step() const;
    void setFill(float value);
    int bootIndex_ = 0;
    float T_ = 0;
};

}  // namespace QL
