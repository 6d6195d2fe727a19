/*
 * Supplies the top face of a box as four world-space corners, from which the mesh geometry is
 * gathered, and marks the NavMesh dirty whenever a surface is enabled or disabled.
 */
#include "engine/nav/NavSurface.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"

namespace bh {

void NavSurface::topCorners(Vec3 out[4]) const {
    const Vec3 h = size * 0.5f;
    const float y = center.y + h.y;
    const Object& o = object();
    // The corners run around the rim, so 0-1-2 and 0-2-3 split the face along one diagonal;
    // unrotated, that winding gives an upward normal.
    out[0] = o.transformPoint({center.x - h.x, y, center.z - h.z});
    out[1] = o.transformPoint({center.x - h.x, y, center.z + h.z});
    out[2] = o.transformPoint({center.x + h.x, y, center.z + h.z});
    out[3] = o.transformPoint({center.x + h.x, y, center.z - h.z});
}

void NavSurface::OnEnable() {
    world().system<NavMesh>().markDirty();
}

void NavSurface::OnDisable() {
    if (NavMesh* mesh = world().findSystem<NavMesh>()) mesh->markDirty();
}

BH_REGISTER_COMPONENT(NavSurface) {
    type.field("size", &NavSurface::size);
    type.field("center", &NavSurface::center);
}

}  // namespace bh
