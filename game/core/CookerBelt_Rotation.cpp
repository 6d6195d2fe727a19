/*
 * Derives the belt's offset from total time without accumulating: speed 0.5 at 4 s gives (0, -2).
 */
#include "game/core/CookerBelt_Rotation.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"

void CookerBelt_Rotation::Update() {
    MainTexOffset = {0, -static_cast<float>(world().time().time) * RotationSpeed};
}

BH_REGISTER_COMPONENT(CookerBelt_Rotation) {
    type.field("RotationSpeed", &CookerBelt_Rotation::RotationSpeed);
    type.field("Belt_Material", &CookerBelt_Rotation::Belt_Material);
}
