/*
 * Passes speed times deltaTime to the shared spinRoller, so the turn does not depend on the frame
 * rate: 90 degrees per second over a 0.02 s frame is 1.8 degrees.
 */
#include "game/core/Cobbleway_RollerRotation.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "game/core/RollerRotation.h"

namespace Cobbleway {

void RollerRotation::Update() {
    spinRoller(object(), X_Rotation, Y_Rotation, Z_Rotation,
               speed * static_cast<float>(world().time().deltaTime));
}

}  // namespace Cobbleway

BH_REGISTER_COMPONENT(Cobbleway::RollerRotation) {
    using R = Cobbleway::RollerRotation;
    type.field("X_Rotation", &R::X_Rotation);
    type.field("Y_Rotation", &R::Y_Rotation);
    type.field("Z_Rotation", &R::Z_Rotation);
    type.field("speed", &R::speed);
}
