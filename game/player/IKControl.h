#pragma once
// Hand inverse kinematics of the animated player model: while active, each hand with a target
// reaches for it (position and rotation, full weight). The carried stack sets the targets and
// switches it on (it holds the stack in both hands).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

class IKControl : public bh::Component {
    BH_COMPONENT(IKControl)
  public:
    bool IsRight = false;            ///< not read
    bool UseInEditMode = false;      ///< there is no editor here; kept for the level data
    bh::Ref<bh::Animator> animator;  ///< when absent, the animator on this object
    bool ikActive = false;
    bh::Ref<bh::Object> rightHandObj, leftHandObj;
    bh::Ref<bh::Object> Dish;  ///< not read

    void Start() override;
    /// The animator's inverse-kinematics pass: writes the hands' weights and goals.
    void OnAnimatorIK();
    /// The pass runs after the frame's animation and movement, before drawing.
    void LateUpdate() override { OnAnimatorIK(); }
};
