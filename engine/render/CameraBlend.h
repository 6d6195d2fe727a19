#pragma once
// The hand-over between virtual cameras that both the camera rig and the state-driven camera
// make: when the live camera changes, blend from the last output to the new camera's pose.
#include "engine/core/Handle.h"
#include "engine/render/CameraPose.h"
#include "engine/render/VirtualCamera.h"

namespace bh {

class CameraBlend {
  public:
    /// The pose for this frame with `next` live; a change of camera blends over `blend` seconds
    /// (none when `blend` is 0 or nothing was output yet).
    CameraPose step(VirtualCamera& next, float blend, float dt);
    /// Output without a live camera (the next change then blends from it).
    void setOutput(const CameraPose& pose) {
        last_ = pose;
        hasOutput_ = true;
    }
    /// The next change cuts instead of blending.
    void snap() {
        hasOutput_ = false;
        duration_ = 0;
    }
    void setLive(VirtualCamera* cam) { live_ = cam; }
    VirtualCamera* live() const { return live_.get(); }
    const CameraPose& last() const { return last_; }
    bool isBlending() const { return duration_ > 0 && elapsed_ < duration_; }

  private:
    Ref<VirtualCamera> live_;
    CameraPose from_;  // the pose the running blend started at
    CameraPose last_;  // the last output
    float elapsed_ = 0;
    float duration_ = 0;
    bool hasOutput_ = false;
};

}  // namespace bh
