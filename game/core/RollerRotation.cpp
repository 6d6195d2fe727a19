/*
 * Spins an object by a small step each frame, scaled by frame time so that the speed does not
 * depend on the frame rate.
 */
#include "game/core/RollerRotation.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"

void spinRoller(bh::Object& o, bool x, bool y, bool z, float degrees) {
    // Multiplying on the right turns about the object's own axis; later axes start from the
    // already turned rotation, so the order matters.
    if (x) o.localRotation = o.localRotation * bh::Quat::angleAxis(degrees, {1, 0, 0});
    if (y) o.localRotation = o.localRotation * bh::Quat::angleAxis(degrees, {0, 1, 0});
    if (z) o.localRotation = o.localRotation * bh::Quat::angleAxis(degrees, {0, 0, 1});
}

void RollerRotation::Update() {
    // At speed 90, a frame of 0.02 s turns 1.8 degrees about each chosen axis.
    spinRoller(object(), X_Rotation, Y_Rotation, Z_Rotation,
               speed * static_cast<float>(world().time().deltaTime));
}

BH_REGISTER_COMPONENT(RollerRotation) {
    type.field("X_Rotation", &RollerRotation::X_Rotation);
    type.field("Y_Rotation", &RollerRotation::Y_Rotation);
    type.field("Z_Rotation", &RollerRotation::Z_Rotation);
    type.field("speed", &RollerRotation::speed);
}
