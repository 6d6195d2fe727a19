/*
 * Keeps an enabled body in its world's Physics list and exposes its settings as named fields.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Physics.h"

namespace bh {

void Rigidbody::OnEnable() {
    world().system<Physics>().addBody(*this);
}

void Rigidbody::OnDisable() {
    // Looks Physics up without creating it, since a world lacking one holds nothing to remove.
    if (auto* p = world().findSystem<Physics>()) p->removeBody(*this);
}

BH_REGISTER_COMPONENT(Rigidbody) {
    type.field("isKinematic", &Rigidbody::isKinematic);
    type.field("useGravity", &Rigidbody::useGravity);
    type.field("velocity", &Rigidbody::velocity);
    type.field("mass", &Rigidbody::mass);
}

}  // namespace bh
