#pragma once
// A simple body: a non-kinematic body moves with its velocity, falls under gravity and comes to
// rest on the world's ground plane with the bottom of its solid colliders. A kinematic body is
// moved by code only. Colliders on this object and its descendants belong to the body (unless
// a nearer body claims them), and trigger contacts of those colliders reach this object too.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class Rigidbody : public Component {
    BH_COMPONENT(Rigidbody)
  public:
    bool isKinematic = false;
    bool useGravity = true;
    Vec3 velocity;      ///< metres per second; ignored while kinematic
    float mass = 1.0f;  ///< kilograms; kept for scene data, the simple motion does not use it

    /// True when the last physics step left the body resting on the ground plane.
    bool isGrounded() const { return grounded_; }
    /// True while a joint holds this body in place.
    bool isHeldByJoint() const { return held_; }

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class Physics;
    int index_ = -1;  // place in the physics world's body list while registered
    bool grounded_ = false;
    bool held_ = false;
};

}  // namespace bh
