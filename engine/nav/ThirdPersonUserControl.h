#pragma once
// Joystick walking for the player: every frame it reads the axes "Horizontal" and "Vertical"
// (bh::Input), walks the object in that direction at forwardSpeed times the stick's deflection,
// turns it toward the direction at turnSpeed, and keeps it on the navigation mesh, sliding
// along borders, counters and walls. The stick's "up" is viewReference's forward on the
// ground (the camera), or world +z without one. A HumanoidMover on the object animates the walk.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bh {

class ThirdPersonUserControl : public Component {
    BH_COMPONENT(ThirdPersonUserControl)
  public:
    float forwardSpeed = 4.0f;  ///< metres per second at full deflection
    float turnSpeed = 720.0f;   ///< degrees per second
    Ref<Object> viewReference;
    /// While set and false, the stick is ignored and the character stands.
    std::function<bool()> canMove;

    /// The velocity of the last frame's walk, metres per second.
    Vec3 lastVelocity() const { return lastVelocity_; }

    void Update() override;
    void OnDisable() override;

  private:
    void standStill();
    Vec3 lastVelocity_;
    bool walking_ = false;
};

}  // namespace bh
