#pragma once
// CharacterRig: tells the renderer which child objects of a character are its body and limbs,
// so that it can animate them: a walk cycle (legs and arms swinging, the body bobbing) whose
// strength follows how fast the character moves and its animator's walk flag, and a carrying
// pose (both arms held forward) while the animator's hand IK weights are up or its carry flag
// is set, and a sitting pose (legs raised forward, body lowered by `sitDrop`) while its sit flag
// is set. Limb objects turn about their own origin, so put each limb's origin at its hip or
// shoulder and shift its Model down with `offset`.
//
// The pose is drawn only: the scene's transforms are never changed, so the simulation runs the
// same with or without a window.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bh {

class CharacterRig : public Component {
    BH_COMPONENT(CharacterRig)
  public:
    /// The animator read for the flags; empty: the first Animator on this object, a parent or a
    /// child.
    Ref<Animator> animator;
    std::string walkParameter = "IsWalking";  ///< bool: walking even if the motion is slow
    std::string carryParameter = "Carry";     ///< bool: carrying pose
    std::string sitParameter = "Sit";         ///< bool: sitting pose
    Ref<Object> body, head, leftArm, rightArm, leftLeg, rightLeg;
    float walkSpeed = 3.5f;     ///< metres per second at which the cycle is at full swing
    float strideLength = 1.1f;  ///< metres travelled per full cycle of both legs
    float legSwing = 32.0f;     ///< degrees
    float armSwing = 28.0f;     ///< degrees
    float bobHeight = 0.07f;    ///< metres
    float sitDrop = 0.35f;      ///< metres the body and legs go down when sitting

    /// What the renderer applies this frame.
    struct Pose {
        float walk = 0;        ///< 0 standing .. 1 full walk
        float carry = 0;       ///< 0 arms free .. 1 carrying
        float phase = 0;       ///< radians of the walk cycle
        float bob = 0;         ///< metres the body rises
        float legAngle = 0;    ///< degrees, left leg forward when positive; the right leg mirrors
        float armAngle = 0;    ///< degrees of the arm swing, opposite to the legs
        float carryAngle = 0;  ///< degrees both arms are raised forward
        float sit = 0;         ///< 0 standing .. 1 sitting
    };

    /// Advances the cycle by `dt` seconds from where the character is now and returns the pose.
    /// The renderer calls it once per drawn frame.
    const Pose& advance(float dt, double time);
    const Pose& pose() const { return pose_; }
    /// The rotation to add to `limb` (one of the rig's objects) and the lift of the body.
    Quat limbRotation(const Object& limb) const;
    Vec3 limbOffset(const Object& limb) const;

  private:
    Animator* findAnimator() const;

    Pose pose_;
    Vec3 lastPosition_;
    bool hasLast_ = false;
    float speed_ = 0;  // smoothed ground speed, metres per second
};

}  // namespace bh
