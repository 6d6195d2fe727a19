/*
 * Registers joints with Physics while they are enabled; each step Physics asks body() again whom
 * to hold, so a swapped Rigidbody is picked up.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace bh {

Rigidbody* Joint::body() const {
    // Disabled bodies are passed over, so the first active one in component order is held.
    for (auto& c : object().components())
        if (auto* b = dynamic_cast<Rigidbody*>(c.get()); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

void Joint::OnEnable() {
    world().system<Physics>().addJoint(*this);
}

void Joint::OnDisable() {
    if (auto* p = world().findSystem<Physics>()) p->removeJoint(*this);
}

BH_REGISTER_COMPONENT(FixedJoint) {}
BH_REGISTER_COMPONENT(HingeJoint) {}

}  // namespace bh
