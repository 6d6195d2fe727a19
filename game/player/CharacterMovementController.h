#pragma once
// The game's own part of the player's movement: the start gate, a ground probe, a simple
// vertical fall or jump, and the link from the character's speed to its animator. The walking
// itself is the joystick control's (bh::ThirdPersonUserControl on Target_Parent), which this
// component tunes with Farward_Speed and Turn_Speed and holds until the game starts.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class IKControl;
class AnimationHandler;
class RayCaster;

class CharacterMovementController : public bh::Component {
    BH_COMPONENT(CharacterMovementController)
  public:
    bh::Ref<bh::Object> Target_Parent;  ///< the player's root, the object that is moved
    float Farward_Speed = 0;    ///< metres per second of the joystick walk (at full deflection)
    float Horizonal_Speed = 0;  ///< not read
    float Turn_Speed = 0;       ///< degrees per second the walker turns toward the stick
    float MaxTurnAngle = 0;     ///< not read
    bh::Ref<IKControl> iKControl_Player;  ///< found on Player_AnimationHandler's object at start
    bh::Ref<AnimationHandler> Player_AnimationHandler;
    bh::Ref<AnimationHandler> AI_AnimationHandler;       ///< not read
    bh::Vec2 MinMAx_ChildMovement_Limit{-0.25f, 0.25f};  ///< not read
    bh::Ref<RayCaster> _Gound_raycaster;
    float Gravitational_Pull = 0;  ///< not read
    bool isGrounded = false;
    float CurrentSpeed = 0;   ///< the value handed to the animator's "Verticle"
    float gravity = 0;        ///< metres per second squared while not grounded
    bh::Vec3 velocity;        ///< only y is used: the vertical speed, metres per second
    float JumpVelocity = 20;  ///< metres per second
    float groundHeight = 10;  ///< not read

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    /// The object moved: Target_Parent, or this object without one.
    bh::Object& root() const;
};
