#include "game/player/RayCaster.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Physics.h"

bool RayCaster::CastRay() {
    bh::Object* origin = Orign.get();
    hit = bh::RaycastHit{};
    isHitting = origin && RayLength > 0 &&
                world().system<bh::Physics>().raycast(origin->position(), origin->forward(),
                                                      RayLength, Interactable_Layers, hit);
    // The debug line (green to the hit, red at full length on a miss) belongs to a debug
    // drawer; the headless game has none, and the windowed one draws colliders instead.
    return isHitting;
}

BH_REGISTER_COMPONENT(RayCaster) {
    type.field("Orign", &RayCaster::Orign);
    type.field("RayLength", &RayCaster::RayLength);
    type.field("Interactable_Layers", &RayCaster::Interactable_Layers);
    type.field("isHitting", &RayCaster::isHitting);
}
