// Gathering what the mesh is built from: the walkable faces of the active NavSurfaces and the
// active NavObstacles, in hierarchy order, so the same scene always feeds Recast the same input.
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace bh::navdetail {

bool gatherGeometry(World& world, const NavMeshSettings& settings, NavTileBuilder::Geometry& geo,
                    std::vector<NavObstacle*>& present) {
    float minY = 0, maxY = 0;
    bool any = false;
    const float cosSlope = std::cos(settings.agentMaxSlope * kDeg2Rad);
    world.forEachObject([&](Object& obj) {
        if (obj.isDestroyPending() || !obj.activeInHierarchy()) return true;
        for (auto& c : obj.components()) {
            if (c->isDestroyPending() || !c->isActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<NavSurface*>(c.get())) {
                Vec3 q[4];
                s->topCorners(q);
                int base = static_cast<int>(geo.verts.size() / 3);
                for (Vec3 v : q) {
                    // Lowered by half a voxel: Recast rounds span tops up, so a floor lying on
                    // the voxel grid comes out at its true height.
                    geo.verts.insert(geo.verts.end(), {v.x, v.y - 0.5f * settings.cellHeight, v.z});
                    if (!any) {
                        for (int k = 0; k < 3; ++k) geo.bmin[k] = geo.bmax[k] = (&v.x)[k];
                        minY = maxY = v.y;
                        any = true;
                    }
                    geo.bmin[0] = std::min(geo.bmin[0], v.x);
                    geo.bmin[2] = std::min(geo.bmin[2], v.z);
                    geo.bmax[0] = std::max(geo.bmax[0], v.x);
                    geo.bmax[2] = std::max(geo.bmax[2], v.z);
                    minY = std::min(minY, v.y);
                    maxY = std::max(maxY, v.y);
                }
                // Two triangles, wound so that Recast sees the face's upward normal.
                Vec3 n = cross(q[1] - q[0], q[2] - q[0]);
                float len = n.length();
                unsigned char area = len > 1e-9f && std::fabs(n.y) / len >= cosSlope
                                         ? RC_WALKABLE_AREA
                                         : RC_NULL_AREA;
                if (n.y >= 0)
                    geo.tris.insert(geo.tris.end(),
                                    {base, base + 1, base + 2, base, base + 2, base + 3});
                else
                    geo.tris.insert(geo.tris.end(),
                                    {base, base + 2, base + 1, base, base + 3, base + 2});
                geo.areas.insert(geo.areas.end(), {area, area});
            } else if (auto* o = dynamic_cast<NavObstacle*>(c.get())) {
                present.push_back(o);
            }
        }
        return true;
    });
    if (!any) return false;

    const float ch = settings.cellHeight;
    geo.bmin[1] = std::floor(minY / ch) * ch - 2 * ch;
    geo.bmax[1] = maxY + settings.agentHeight + ch;
    // A margin of one cell keeps the floor's outer edge inside the grid.
    geo.bmin[0] -= settings.cellSize;
    geo.bmin[2] -= settings.cellSize;
    geo.bmax[0] += settings.cellSize;
    geo.bmax[2] += settings.cellSize;
    return true;
}

}  // namespace bh::navdetail
