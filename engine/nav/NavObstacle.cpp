/*
 * Turns an obstacle's local size and centre into a world-space box with yaw only, and ties the
 * component to the world's NavMesh: enabling adds it, disabling removes it.
 */
#include "engine/nav/NavObstacle.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"

namespace bh {

void NavObstacle::worldBox(Vec3& worldCenter, Vec3& halfExtents, float& yawDegrees) const {
    const Object& o = object();
    worldCenter = o.transformPoint(center);
    Vec3 s = o.lossyScale();
    // The absolute values keep the half extents positive under mirrored scale: size 2 at scale -3
    // gives 3.
    halfExtents =
        Vec3{std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)} * 0.5f;
    // Forward (1, 0, 0) gives 90 degrees; a forward pointing straight up or down has no heading
    // and counts as 0.
    Vec3 f = o.forward();
    yawDegrees = (f.x * f.x + f.z * f.z) > 1e-8f ? std::atan2(f.x, f.z) * kRad2Deg : 0.0f;
}

void NavObstacle::OnEnable() {
    world().system<NavMesh>().addObstacle(*this);
}

void NavObstacle::OnDisable() {
    if (NavMesh* mesh = world().findSystem<NavMesh>()) mesh->removeObstacle(*this);
}

BH_REGISTER_COMPONENT(NavObstacle) {
    type.field("size", &NavObstacle::size);
    type.field("center", &NavObstacle::center);
    type.field("carving", &NavObstacle::carving);
}

}  // namespace bh
