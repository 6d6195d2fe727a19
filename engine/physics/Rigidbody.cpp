#include "engine/physics/Rigidbody.h"

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace bh {

void Rigidbody::OnEnable() {
    world().system<Physics>().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (auto* p = world().findSystem<Physics>()) p->removeBody(*this);
}

}  // namespace bh
