// Queries on the built mesh, in world space: the nearest point, whether a point stands on it,
// sliding a walker along it, and corner paths.
#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshImpl.h"

namespace bh {

using navdetail::fromF;
using navdetail::horizontalSq;
using navdetail::kDestinationExtents;
using navdetail::toF;

// Searches boxes of growing size around the point and stops at the first that touches a polygon.
// `out` is written only on success, so a caller's default survives a false return.
bool NavMesh::nearestPoint(Vec3 point, Vec3& out, float maxDistance) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return false;
    float c[3];
    toF(point, c);
    // Widen the search step by step: the nearest polygon within a small box is the answer when
    // there is one, and the wide boxes are only searched for points far off the mesh.
    for (float e = 0.5f;; e *= 4.0f) {
        // With maxDistance 5 the half extents run 0.5, 2, 5, the last one clipped from 8. The 0.01
        // floor keeps the box from collapsing when maxDistance is zero or negative.
        float ext = std::min(e, std::max(maxDistance, 0.01f));
        float half[3] = {ext, std::max(ext * 2.0f, settings.agentHeight), ext};
        dtPolyRef ref = 0;
        float p[3];
        if (dtStatusSucceed(m.query->findNearestPoly(c, half, &m.filter, &ref, p)) && ref) {
            out = fromF(p);
            return true;
        }
        // The clipped box has been searched by now; without this exit a point far from the mesh
        // would loop forever.
        if (ext >= maxDistance) return false;
    }
}

bool NavMesh::isOnMesh(Vec3 point, float tolerance) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return false;
    float c[3], p[3];
    toF(point, c);
    // The box is wider than the tolerance and a little taller than the climb, so a polygon right
    // at the limit is still found. The exact limits are applied to the result below: across as a
    // circle, in height on its own.
    float half[3] = {std::max(tolerance, 0.001f) * 2.0f, settings.agentMaxClimb + 0.01f,
                     std::max(tolerance, 0.001f) * 2.0f};
    dtPolyRef ref = 0;
    if (dtStatusFailed(m.query->findNearestPoly(c, half, &m.filter, &ref, p)) || !ref) return false;
    return horizontalSq(fromF(p), point) <= tolerance * tolerance &&
           std::fabs(p[1] - point.y) <= settings.agentMaxClimb;
}

// Returns `to` unchanged when there is no mesh or no start on it, so the walker then moves
// unconstrained. Otherwise the result lies on the mesh, stopped or slid along its borders.
Vec3 NavMesh::moveAlongSurface(Vec3 from, Vec3 to) {
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return to;
    Vec3 start;
    float c[3], s[3], e[3], r[3];
    toF(from, c);
    dtPolyRef ref = 0;
    float half[3] = {2.0f, settings.agentHeight, 2.0f};
    if (dtStatusFailed(m.query->findNearestPoly(c, half, &m.filter, &ref, s)) || !ref) {
        // nearestPoint yields a position but no polygon, and the slide needs a polygon to start
        // from, hence the second lookup around the point found.
        if (!nearestPoint(from, start)) return to;
        toF(start, c);
        if (dtStatusFailed(m.query->findNearestPoly(c, half, &m.filter, &ref, s)) || !ref)
            return to;
    }
    toF(to, e);
    e[1] = s[1];
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int nvisited = 0;
    if (dtStatusFailed(
            m.query->moveAlongSurface(ref, s, e, &m.filter, r, visited, &nvisited, kMaxVisited)))
        return fromF(s);
    // Detour slides in the horizontal plane and does not project its result onto the surface, so
    // the height is read from the last polygon visited. If that lookup fails, the slide's own
    // height stays.
    float h = r[1];
    if (nvisited > 0) m.query->getPolyHeight(visited[nvisited - 1], r, &h);
    return {r[0], h, r[2]};
}

// Finds a corridor of polygons, then pulls it straight into corners. `corners` is emptied first
// and filled last, so it is empty whenever the result is Invalid.
NavPathStatus NavMesh::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
    corners.clear();
    ensureBuilt();
    Impl& m = *impl_;
    if (!m.query) return NavPathStatus::Invalid;
    float a[3], b[3], pa[3], pb[3];
    toF(from, a);
    toF(to, b);
    dtPolyRef ra = 0, rb = 0;
    float half[3] = {2.0f, 4.0f, 2.0f};
    m.query->findNearestPoly(a, half, &m.filter, &ra, pa);
    m.query->findNearestPoly(b, kDestinationExtents, &m.filter, &rb, pb);
    if (!ra || !rb) return NavPathStatus::Invalid;
    constexpr int kMaxPolys = 256;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = m.query->findPath(ra, rb, pa, pb, &m.filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return NavPathStatus::Invalid;
    // Comparing the last polygon also catches a corridor that ends short of the destination's
    // polygon.
    bool partial = polys[npolys - 1] != rb || (st & DT_PARTIAL_RESULT);
    float end[3];
    dtVcopy(end, pb);
    // The straight path must end inside the corridor, so a partial one ends at the point of its
    // last polygon nearest the destination.
    if (partial) m.query->closestPointOnPoly(polys[npolys - 1], pb, end, nullptr);
    constexpr int kMaxCorners = 256;
    float verts[kMaxCorners * 3];
    int n = 0;
    if (dtStatusFailed(m.query->findStraightPath(pa, end, polys, npolys, verts, nullptr, nullptr,
                                                 &n, kMaxCorners)))
        return NavPathStatus::Invalid;
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners.push_back(fromF(verts + 3 * i));
    return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

}  // namespace bh
