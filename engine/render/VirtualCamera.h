#pragma once
// VirtualCamera: a place the real Camera can be driven to. Of the active virtual cameras the one
// with the highest `priority` is live (on a tie the one activated last); the rig moves the
// Camera to it, blending over the Camera's defaultBlend when the live one changes.
//
// Without `follow` the pose is the object's own transform. With `follow` the camera keeps at
// `followOffset` (world axes, metres) from the target, eased with `damping` seconds of lag, and
// keeps its object's own rotation, or looks at `lookAt` when that is set. That is the gameplay
// camera of an idle game: above and behind the player at a fixed angle.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/CameraPose.h"

namespace bh {

class VirtualCamera : public Component {
    BH_COMPONENT(VirtualCamera)
  public:
    int priority = 10;
    Ref<Object> follow;
    Ref<Object> lookAt;
    Vec3 followOffset{0, 9, -7};
    Vec3 lookAtOffset;          ///< added to the lookAt target's position, metres
    float fieldOfView = 50.0f;  ///< vertical, degrees
    float damping = 0.2f;       ///< seconds; 0 sticks to the target

    /// The pose this frame, `dt` seconds after the last call (damping advances by it).
    virtual CameraPose evaluate(float dt);
    /// Forgets the damped state so the next evaluate starts on the target.
    virtual void snap() { hasState_ = false; }
    /// Order of activation, for breaking ties in priority.
    uint64_t activationOrder() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    CameraPose state_;
    bool hasState_ = false;
    uint64_t activation_ = 0;
};

}  // namespace bh
