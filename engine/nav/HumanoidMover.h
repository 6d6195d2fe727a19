#pragma once
// Turns a desired velocity into a walking character: it turns the object toward its motion,
// moves it (unless its navigation agent already does), and writes the animator parameters a
// renderer animates the walk from:
//   "Forward"  float in [0, 1]: forward speed as a share of fullForwardSpeed
//   "Turn"     float in [-1, 1]: the turn still to make, a quarter turn or more reading +-1
//              (positive to the right)
//   "IsWalking" bool: Forward above 0.05 (the flag the character rig walks on)
//   "Crouch"   bool, "OnGround" bool (always true: characters stay on the floor)
//   speedParameter, when set (for example "Verticle"): the same value as "Forward"
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace bh {

class Animator;
class NavMeshAgent;

class HumanoidMover : public Component {
    BH_COMPONENT(HumanoidMover)
  public:
    float movingTurnSpeed = 360.0f;      ///< degrees per second at full forward speed
    float stationaryTurnSpeed = 180.0f;  ///< degrees per second when turning on the spot
    float fullForwardSpeed = 3.5f;       ///< metres per second at which "Forward" reads 1
    /// Moves made by the mover itself slide along the navigation mesh's borders.
    bool stayOnNavMesh = true;
    std::string speedParameter;
    /// The animator driven; when absent, the first one on the object or its children.
    Ref<Animator> animator;

    /// Walks with `velocity` (metres per second, world space; its vertical part is ignored)
    /// for this frame. A zero velocity stands still.
    void Move(Vec3 velocity, bool crouch = false, bool jump = false);
    void StandStill() { Move(Vec3{}); }
    /// Writes the animator parameters alone (for controls that move the object themselves).
    void UpdateAnimator(float forward, float turn, bool crouch = false, bool jump = false);

    float forwardAmount() const { return forward_; }
    float turnAmount() const { return turn_; }

    void Awake() override;

    /// Turns `obj` about y toward `direction` by at most `maxDegrees`; returns the signed turn
    /// (degrees, positive to the right) still left before it.
    static float turnToward(Object& obj, Vec3 direction, float maxDegrees);

  private:
    Animator* findAnimator();
    float forward_ = 0, turn_ = 0;
    bool crouch_ = false;
    bool written_ = false;
};

}  // namespace bh
