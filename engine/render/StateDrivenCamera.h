#pragma once
// StateDrivenCamera: a virtual camera that hands over to one of its child cameras according to
// the current state of an animator, blending between them. The level plays "Start_Truck_Cam"
// on the rig's animator at level start and "Main_Cam" when play begins; the instructions map
// those states to the truck camera and the gameplay camera.
//
// The cameras it manages (its descendants and the ones its instructions name) do not compete
// for the real Camera on their own; the rig competes with its own priority.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/CameraBlend.h"
#include "engine/render/VirtualCamera.h"

namespace bh {

/// One line of the rig's table: in animator state `state`, `camera` (an object with a
/// VirtualCamera) is live, reached over `blend` seconds (negative: the rig's defaultBlend).
struct CameraStateInstruction {
    std::string state;
    Ref<Object> camera;
    float blend = -1.0f;
};

class StateDrivenCamera : public VirtualCamera {
    BH_COMPONENT(StateDrivenCamera)
  public:
    /// The animator whose state picks the camera; empty: the animator on this object.
    Ref<Animator> animatedTarget;
    std::vector<CameraStateInstruction> instructions;
    float defaultBlend = 0.8f;  ///< seconds

    CameraPose evaluate(float dt) override;
    void snap() override;
    /// The child camera live now (after the last evaluate), or null.
    VirtualCamera* liveChild() const { return blend_.live(); }
    /// True while a change of child is still blending.
    bool isBlending() const { return blend_.isBlending(); }
    /// Whether `cam` is one of the cameras this rig drives.
    bool manages(const VirtualCamera& cam) const;

  private:
    VirtualCamera* pick(float& blend) const;

    CameraBlend blend_;
};

}  // namespace bh
