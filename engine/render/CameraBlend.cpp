/*
 * Produces each frame's camera pose, easing from a fixed start pose towards the live camera's,
 * which is evaluated afresh every step.
 */
#include "engine/render/CameraBlend.h"

namespace bh {

namespace {
// Eases in and out: 0.25 becomes 0.156, 0.5 stays 0.5.
float smooth(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

CameraPose CameraBlend::step(VirtualCamera& next, float blend, float dt) {
    if (&next != live_.get()) {
        if (hasOutput_ && blend > 0) {
            // Starting from the last output, even in mid-blend, avoids a jump.
            from_ = last_;
            elapsed_ = 0;
            duration_ = blend;
        } else {
            duration_ = 0;
        }
        live_ = &next;
    }
    CameraPose target = next.evaluate(dt);
    if (isBlending()) {
        elapsed_ += dt;
        last_ = blendPoses(from_, target, smooth(elapsed_ / duration_));
    } else {
        last_ = target;
    }
    hasOutput_ = true;
    return last_;
}

}  // namespace bh
