/*
 * Adds the start gate, jump and animator speed around a separate walk control. Start hands that
 * control its speeds and a start check; after that, Update handles the animator and the space key
 * once a frame, while FixedUpdate turns the vertical velocity into height. The two share
 * isGrounded and velocity.
 */
#include "game/player/CharacterMovementController.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/nav/ThirdPersonUserControl.h"
#include "game/core/ReferenceManager.h"
#include "game/player/AnimationHandler.h"
#include "game/player/IKControl.h"
#include "game/player/RayCaster.h"

bh::Object& CharacterMovementController::root() const {
    bh::Object* r = Target_Parent.get();
    return r ? *r : object();
}

void CharacterMovementController::Start() {
    world().system<bh::InputFrame>();  // the space key's edges advance with the frames
    if (AnimationHandler* h = Player_AnimationHandler.get())
        iKControl_Player = h->object().getComponent<IKControl>();
    // The joystick walk takes the level's tuning and waits for the start button.
    bh::Object& r = root();
    // The moved root's control is preferred; one on this object serves only when the root has
    // none.
    auto* control = r.getComponent<bh::ThirdPersonUserControl>();
    if (!control) control = getComponent<bh::ThirdPersonUserControl>();
    if (control) {
        // Zero or less means not set in the level data, and the control keeps its own value.
        if (Farward_Speed > 0) control->forwardSpeed = Farward_Speed;
        if (Turn_Speed > 0) control->turnSpeed = Turn_Speed;
        // A function rather than a stored value, so the walk is freed when the flag changes after
        // this Start has run.
        control->canMove = [] { return ReferenceManager::IsGameStart; };
    }
}

void CharacterMovementController::Update() {
    if (!ReferenceManager::IsGameStart) return;
    if (RayCaster* probe = _Gound_raycaster.get()) probe->CastRay();
    // Set before the key test, so that a jump begun below stays in force for the fixed steps up to
    // the next Update.
    isGrounded = true;  // whatever the probe found: the floor is the ground
    if (AnimationHandler* h = Player_AnimationHandler.get()) h->UpdateAnimationState(CurrentSpeed);
    if (isGrounded && bh::Input::GetKeyDown(bh::Key::Space)) {
        isGrounded = false;
        velocity.y = JumpVelocity;
    }
}

void CharacterMovementController::FixedUpdate() {
    if (!ReferenceManager::IsGameStart) return;
    bh::Object& r = root();
    bh::Vec3 p = r.position();
    float height = p.y;
    if (!isGrounded) {
        const float dt = world().time().fixedDeltaTime;
        // Height moves with the speed from before this step's gravity: at 20 m/s and a 0.02 s step
        // it rises 0.4 m, then a gravity of -10 leaves 19.8 m/s. Gravity is added, so it must be
        // negative to pull down.
        height += velocity.y * dt;
        velocity.y += gravity * dt;
    }
    // x and z go back as just read, which leaves the walk's movement alone; on the ground the
    // height is unchanged too.
    r.setPosition({p.x, height, p.z});
}

BH_REGISTER_COMPONENT(CharacterMovementController) {
    using C = CharacterMovementController;
    type.field("Target_Parent", &C::Target_Parent);
    type.field("Farward_Speed", &C::Farward_Speed);
    type.field("Horizonal_Speed", &C::Horizonal_Speed);
    type.field("Turn_Speed", &C::Turn_Speed);
    type.field("MaxTurnAngle", &C::MaxTurnAngle);
    type.field("iKControl_Player", &C::iKControl_Player);
    type.field("Player_AnimationHandler", &C::Player_AnimationHandler);
    type.field("AI_AnimationHandler", &C::AI_AnimationHandler);
    type.field("MinMAx_ChildMovement_Limit", &C::MinMAx_ChildMovement_Limit);
    type.field("_Gound_raycaster", &C::_Gound_raycaster);
    type.field("Gravitational_Pull", &C::Gravitational_Pull);
    type.field("isGrounded", &C::isGrounded);
    type.field("CurrentSpeed", &C::CurrentSpeed);
    type.field("gravity", &C::gravity);
    type.field("velocity", &C::velocity);
    type.field("JumpVelocity", &C::JumpVelocity);
    type.field("groundHeight", &C::groundHeight);
}
