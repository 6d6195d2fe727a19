#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavObstacle.h"

namespace bh {

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    // At the start of a frame, so that the first Start and Update of a freshly loaded level
    // already see its mesh.
    world.addHook(Phase::Input, 100, [this] {
        if (dirty_) build();
    });
    // After the components' Update (which set destinations) and after sequences waiting for the
    // frame, so requests made by either are planned in this frame.
    world.addHook(Phase::Frame, 100, [this] { update(world_.time().deltaTime); });
}

NavMesh::~NavMesh() {
    for (NavMeshAgent* a : agents_) {
        NavMeshAgent::CrowdState& s = a->crowdState({});
        s.mesh = nullptr;
        s.crowdIndex = -1;
    }
    for (NavObstacle* o : obstacles_) {
        NavObstacle::CarveState& s = o->carveState({});
        s.registered = false;
        s.pieces.clear();
        s.proxy = -1;
    }
}

void NavMesh::update(float dt) {
    ensureBuilt();
    if (!impl_->nav) return;
    updateObstacles();
    updateAgents(dt);
}

void NavMesh::onComponentDestroyed(Component& c) {
    if (auto* a = dynamic_cast<NavMeshAgent*>(&c)) removeAgent(*a);
    if (auto* o = dynamic_cast<NavObstacle*>(&c)) removeObstacle(*o);
}

}  // namespace bh
