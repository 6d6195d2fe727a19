/*
 * Each Update turns the stick into a heading relative to the view, moves the object, measures the
 * velocity really achieved, then turns and animates it. A refused move, a centred stick and
 * disabling all end in standStill.
 */
#include "engine/nav/ThirdPersonUserControl.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/input/Input.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/NavMesh.h"

namespace bh {

// The walking_ check sends the idle pose to the animator once, when a walk ends, not on every idle
// frame.
void ThirdPersonUserControl::standStill() {
    lastVelocity_ = {};
    if (!walking_) return;
    walking_ = false;
    if (auto* mover = object().getComponent<HumanoidMover>()) mover->UpdateAnimator(0, 0);
}

void ThirdPersonUserControl::OnDisable() {
    standStill();
}

void ThirdPersonUserControl::Update() {
    if (canMove && !canMove()) return standStill();
    Vec2 stick = Input::joystick();
    // Caps diagonals: a stick at (1, 1) has length 1.41 but counts as 1.
    float deflection = std::min(stick.length(), 1.0f);
    if (deflection <= 0.0f) return standStill();

    Vec3 fwd{0, 0, 1};
    if (Object* view = viewReference.get()) {
        Vec3 f = view->forward();
        // A view pointing straight up or down has no ground direction; world +z stays in use then.
        if (f.x * f.x + f.z * f.z > 1e-8f) fwd = Vec3{f.x, 0, f.z}.normalized();
    }
    Vec3 right{fwd.z, 0, -fwd.x};
    Vec3 dir = (right * stick.x + fwd * stick.y).normalized();
    Vec3 velocity = dir * (forwardSpeed * deflection);

    Object& obj = object();
    const float dt = world().time().deltaTime;
    Vec3 from = obj.position();
    Vec3 to = from + velocity * dt;
    NavMesh* mesh = world().findSystem<NavMesh>();
    Vec3 at = mesh && mesh->hasMesh() ? mesh->moveAlongSurface(from, to) : to;
    obj.setPosition(at);
    // Taken from the actual displacement, so walking into a wall reports less than the requested
    // speed.
    lastVelocity_ = dt > 0 ? (at - from) / dt : Vec3{};

    float left = HumanoidMover::turnToward(obj, dir, turnSpeed * dt);
    walking_ = true;
    if (auto* mover = obj.getComponent<HumanoidMover>())
        mover->UpdateAnimator(deflection, std::clamp(left / 90.0f, -1.0f, 1.0f));
}

BH_REGISTER_COMPONENT(ThirdPersonUserControl) {
    type.field("forwardSpeed", &ThirdPersonUserControl::forwardSpeed);
    type.field("turnSpeed", &ThirdPersonUserControl::turnSpeed);
    type.field("viewReference", &ThirdPersonUserControl::viewReference);
}

}  // namespace bh
