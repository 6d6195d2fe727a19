/*
 * Ties a collider to its world's Physics system: enabling registers it, disabling removes it, and
 * queries in between go through the owning object.
 */
#include "engine/physics/Collider.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace bh {

int Collider::layer() const {
    return object().layer;
}

const std::string& Collider::tag() const {
    return object().tag;
}

// Computed afresh from the current pose, so it reflects moves made since the last physics step.
Shape Collider::worldShape() const {
    return shapeAt(Pose::of(object()));
}

Rigidbody* Collider::attachedRigidbody() const {
    if (auto* p = world().findSystem<Physics>()) return p->attachedBody(object());
    return nullptr;
}

void Collider::OnEnable() {
    world().system<Physics>().addCollider(*this);
}

void Collider::OnDisable() {
    // Without a Physics system there is nothing to leave.
    if (auto* p = world().findSystem<Physics>()) p->removeCollider(*this);
}

BH_REGISTER_COMPONENT(Collider) {
    type.field("isTrigger", &Collider::isTrigger);
    type.field("center", &Collider::center);
}

}  // namespace bh
