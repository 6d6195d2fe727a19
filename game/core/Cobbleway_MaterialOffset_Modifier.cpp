/*
 * Computes the scroll offset from the world's total time instead of adding up steps, so frame
 * length does not affect it.
 */
#include "game/core/Cobbleway_MaterialOffset_Modifier.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"

namespace Cobbleway {

void MaterialOffset_Modifier::Update() {
    const float t = static_cast<float>(world().time().time) * RotationSpeed;
    // With neither flag set the offset keeps its last value.
    if (X_Offset) MainTexOffset = {-t, 0};
    if (Y_Offset) MainTexOffset = {0, -t};
}

}  // namespace Cobbleway

BH_REGISTER_COMPONENT(Cobbleway::MaterialOffset_Modifier) {
    using M = Cobbleway::MaterialOffset_Modifier;
    type.field("X_Offset", &M::X_Offset);
    type.field("Y_Offset", &M::Y_Offset);
    type.field("RotationSpeed", &M::RotationSpeed);
    type.field("Req_Obj_Mat", &M::Req_Obj_Mat);
}
