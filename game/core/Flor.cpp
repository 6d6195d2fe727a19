/*
 * Repeats a sphere query around the target each physics step, and does nothing while the target is
 * missing or the radius is not positive.
 */
#include "game/core/Flor.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

void Flor::FixedUpdate() {
    bh::Object* centre = TargetPOs.get();
    if (!centre || Raidius <= 0) return;
    world().system<bh::Physics>().overlapSphere(centre->position(), Raidius, ~0u, found_);
    for (bh::Collider* c : found_) {
        bh::Object& o = c->object();
        // Several colliders can sit on one object, so only the first one met adds the body.
        if (!o.getComponent<bh::Rigidbody>()) o.addComponent<bh::Rigidbody>();
        c->setEnabled(false);
    }
}

BH_REGISTER_COMPONENT(Flor) {
    type.field("TargetPOs", &Flor::TargetPOs);
    type.field("Raidius", &Flor::Raidius);
}
