// Obstacles: carving boxes are cut out of the tile cache in pieces, batch by batch within its
// limits; non-carving ones stand in the crowd as members that do not move.
#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/nav/NavObstacle.h"
#include "engine/platform/Log.h"

namespace bh {

using navdetail::fromF;
using navdetail::horizontalSq;
using navdetail::kExternalMoveSq;
using navdetail::toF;

namespace {

/// A carved box cut into pieces no wider than half a tile, so that each touches few enough
/// tiles for the tile cache to track.
struct PiecePlan {
    Vec3 center;  // world centre of the whole carved volume
    Vec3 half;    // half extents of one piece (x, z along the box's own axes)
    float yawRad;
    int nx, nz;
    Vec3 right, forward;
    int count() const { return nx * nz; }
    Vec3 pieceCenter(int i) const {
        int ix = i % nx, iz = i / nx;
        float ox = (2.0f * ix - (nx - 1)) * half.x;
        float oz = (2.0f * iz - (nz - 1)) * half.z;
        return center + right * ox + forward * oz;
    }
};

}  // namespace

void NavMesh::obstacleBox(NavObstacle& o, Vec3& center, Vec3& half, float& yawDegrees) const {
    using Link = NavObstacle::CarveState::Link;
    NavObstacle::CarveState& s = o.carveState({});
    if (inObstaclePass_ && s.boxPass == obstaclePass_ && s.linkCount > 0) {
        center = s.worldCenter;
        half = s.halfExtents;
        yawDegrees = s.yawDegrees;
        return;
    }
    s.boxPass = inObstaclePass_ ? obstaclePass_ : -1;
    // Bit for bit: worldBox() is a function of exactly these values.
    auto same = [](const auto& a, const auto& b) { return !std::memcmp(&a, &b, sizeof(b)); };
    int n = 0;
    bool hit = s.linkCount > 0 && same(static_cast<const Vec3&>(o.size), s.boxSize) &&
               same(static_cast<const Vec3&>(o.center), s.boxCenter);
    for (const Object* t = &o.object(); hit && t; t = t->parent(), ++n) {
        const Link& l = s.links[n];
        hit = n < s.linkCount && l.object == t &&
              same(static_cast<const Vec3&>(t->localPosition), l.localPosition) &&
              same(static_cast<const Quat&>(t->localRotation), l.localRotation) &&
              same(static_cast<const Vec3&>(t->localScale), l.localScale);
    }
    if (!hit || n != s.linkCount) {
        o.worldBox(s.worldCenter, s.halfExtents, s.yawDegrees);
        s.boxSize = o.size;
        s.boxCenter = o.center;
        n = 0;
        for (const Object* t = &o.object(); t; t = t->parent(), ++n) {
            if (n == NavObstacle::CarveState::kMaxLinks) {
                n = 0;
                break;
            }
            s.links[n] = {t, t->localPosition, t->localRotation, t->localScale};
        }
        s.linkCount = n;
    }
    center = s.worldCenter;
    half = s.halfExtents;
    yawDegrees = s.yawDegrees;
}

bool NavMesh::ownAgentActive(NavObstacle& o) const {
    // An agent is enabled exactly while it is registered (its OnEnable and OnDisable), so the
    // answer holds until an agent is added or removed.
    NavObstacle::CarveState& s = o.carveState({});
    if (s.ownAgentStamp != agentChanges_) {
        const NavMeshAgent* own = o.object().getComponent<NavMeshAgent>();
        s.ownAgent = own && own->isActiveAndEnabled();
        s.ownAgentStamp = agentChanges_;
    }
    return s.ownAgent;
}

bool NavMesh::Impl::admit(const float* bmin, const float* bmax) {
    if (batchRequests >= navdetail::kMaxBatchRequests) return false;
    dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES * 4];
    int n = 0;
    cache->queryTiles(bmin, bmax, touched, &n, DT_MAX_TOUCHED_TILES * 4);
    int fresh = 0;
    for (int i = 0; i < n; ++i)
        if (std::find(batchTiles, batchTiles + batchTileCount, touched[i]) ==
            batchTiles + batchTileCount)
            ++fresh;
    if (batchTileCount + fresh > navdetail::kMaxBatchTiles) return false;
    for (int i = 0; i < n; ++i)
        if (std::find(batchTiles, batchTiles + batchTileCount, touched[i]) ==
            batchTiles + batchTileCount)
            batchTiles[batchTileCount++] = touched[i];
    ++batchRequests;
    return true;
}

void NavMesh::addObstacle(NavObstacle& o) {
    NavObstacle::CarveState& s = o.carveState({});
    if (s.registered) return;
    s.registered = true;
    obstacles_.push_back(&o);
}

void NavMesh::removeObstacle(NavObstacle& o) {
    NavObstacle::CarveState& s = o.carveState({});
    if (!s.registered) return;
    uncarve(o);
    dropProxy(o);
    s.registered = false;
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), &o), obstacles_.end());
}

void NavMesh::uncarve(NavObstacle& o) {
    NavObstacle::CarveState& s = o.carveState({});
    for (unsigned int ref : s.pieces) pendingRemovals_.push_back(ref);
    s.pieces.clear();
}

void NavMesh::dropProxy(NavObstacle& o) {
    NavObstacle::CarveState& s = o.carveState({});
    if (s.proxy >= 0 && impl_->crowd) impl_->crowd->removeAgent(s.proxy);
    s.proxy = -1;
}

bool NavMesh::carve(NavObstacle& o) {
    Impl& m = *impl_;
    NavObstacle::CarveState& s = o.carveState({});
    Vec3 c, h;
    float yaw;
    obstacleBox(o, c, h, yaw);
    // The carved volume: widened by the agent radius across, and reaching an agent's height
    // below the box so that floor under a box standing on it is always cut.
    float hx = h.x + settings.agentRadius, hz = h.z + settings.agentRadius;
    const float maxPiece = 0.5f * m.tileWorld;
    const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * hx / maxPiece)));
    const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * hz / maxPiece)));
    // Every piece in: nothing to do (the common case, every frame for every standing box).
    if (static_cast<int>(s.pieces.size()) >= nx * nz) return true;
    PiecePlan plan;
    plan.yawRad = yaw * kDeg2Rad;
    plan.forward = {std::sin(plan.yawRad), 0, std::cos(plan.yawRad)};
    plan.right = {std::cos(plan.yawRad), 0, -std::sin(plan.yawRad)};
    float top = c.y + h.y, bottom = c.y - h.y - settings.agentHeight;
    plan.center = {c.x, 0.5f * (top + bottom), c.z};
    plan.nx = nx;
    plan.nz = nz;
    plan.half = {hx / plan.nx, 0.5f * (top - bottom), hz / plan.nz};
    if (s.pieces.empty()) {
        s.carvedCenter = c;
        s.carvedYaw = yaw;
    }
    for (int i = static_cast<int>(s.pieces.size()); i < plan.count(); ++i) {
        Vec3 pc = plan.pieceCenter(i);
        float maxr = 1.41f * std::max(plan.half.x, plan.half.z);
        float bmin[3] = {pc.x - maxr, pc.y - plan.half.y, pc.z - maxr};
        float bmax[3] = {pc.x + maxr, pc.y + plan.half.y, pc.z + maxr};
        if (!m.admit(bmin, bmax)) return false;
        float center[3], half[3];
        toF(pc, center);
        toF(plan.half, half);
        dtObstacleRef ref = 0;
        dtStatus st = m.cache->addBoxObstacle(center, half, plan.yawRad, &ref);
        if (dtStatusFailed(st)) {
            if (st & DT_OUT_OF_MEMORY) {
                Log::warning("NavMesh: too many carved obstacles (settings.maxObstacles); '" +
                             o.object().name + "' is not cut out");
                o.carving = false;
            }
            return false;
        }
        s.pieces.push_back(ref);
        cacheSettled_ = false;
    }
    return true;
}

void NavMesh::carvePresent(const std::vector<NavObstacle*>& present) {
    Impl& m = *impl_;
    for (NavObstacle* o : obstacles_) o->carveState({}).pieces.clear();
    for (;;) {
        bool upToDate = false;
        while (!upToDate) m.cache->update(0, m.nav, &upToDate);
        m.startBatch();
        for (NavObstacle* o : present) {
            if (!o->carveState({}).registered || !o->carving) continue;
            if (!carve(*o)) break;
        }
        if (m.batchRequests == 0) break;
    }
}

void NavMesh::syncObstacle(NavObstacle& o) {
    Impl& m = *impl_;
    if (!m.nav) return;
    NavObstacle::CarveState& s = o.carveState({});
    bool ownAgent = ownAgentActive(o);
    if (o.carving) {
        dropProxy(o);
        if (ownAgent) {
            // Cutting the floor from under its own agent would strand it.
            uncarve(o);
            return;
        }
        if (!s.pieces.empty()) {
            Vec3 c, h;
            float yaw;
            obstacleBox(o, c, h, yaw);
            float dyaw = std::fabs(std::remainder(yaw - s.carvedYaw, 360.0f));
            float t = settings.obstacleMoveThreshold;
            if (horizontalSq(c, s.carvedCenter) > t * t || std::fabs(c.y - s.carvedCenter.y) > t ||
                dyaw > t * 10.0f)
                uncarve(o);
        }
        return;  // carving itself happens in batches (updateObstacles, carvePresent)
    }
    uncarve(o);
    if (ownAgent) {
        dropProxy(o);
        return;
    }
    Vec3 c, h;
    float yaw;
    obstacleBox(o, c, h, yaw);
    Vec3 p;
    if (s.proxy < 0) {
        if (!nearestPoint(c, p, 2.0f)) return;
        dtCrowdAgentParams ap = navdetail::standingParams(h);
        float pos[3];
        toF(p, pos);
        s.proxy = m.crowd->addAgent(pos, &ap);
        return;
    }
    // Others push a standing member while resolving collisions; it goes back to its box.
    dtCrowdAgent* ag = m.crowd->getEditableAgent(s.proxy);
    if (!ag) {
        s.proxy = -1;
        return;
    }
    if (horizontalSq(c, fromF(ag->npos)) > kExternalMoveSq) {
        if (!nearestPoint(c, p, 2.0f)) return;
        float pos[3], half[3] = {0.5f, 1.0f, 0.5f};
        toF(p, pos);
        dtPolyRef ref = 0;
        float q[3];
        m.query->findNearestPoly(pos, half, &m.filter, &ref, q);
        if (!ref) return;
        ag->corridor.reset(ref, q);
        ag->boundary.reset();
        dtVcopy(ag->npos, q);
    }
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
}

void NavMesh::updateObstacles() {
    Impl& m = *impl_;
    // Standing members, and carving changes batch by batch within the tile cache's limits and
    // the per-frame rebuild budget.
    ++obstaclePass_;
    inObstaclePass_ = true;
    for (NavObstacle* o : obstacles_) syncObstacle(*o);
    int rebuilds = std::max(1, settings.maxTileRebuildsPerFrame);
    for (int i = 0; i < rebuilds; ++i) {
        bool upToDate = false;
        // A settled cache rebuilds nothing; otherwise polygons may change under the agents.
        if (!cacheSettled_) ++meshChanges_;
        // Only whole batches go in: Detour takes requests only when no rebuild is owed.
        m.cache->update(0, m.nav, &upToDate);
        cacheSettled_ = upToDate;
        if (!upToDate) continue;
        m.startBatch();
        while (!pendingRemovals_.empty()) {
            unsigned int ref = pendingRemovals_.back();
            const dtTileCacheObstacle* ob = m.cache->getObstacleByRef(ref);
            if (!ob) {
                pendingRemovals_.pop_back();
                continue;
            }
            float bmin[3], bmax[3];
            m.cache->getObstacleBounds(ob, bmin, bmax);
            if (!m.admit(bmin, bmax)) break;
            if (dtStatusFailed(m.cache->removeObstacle(ref))) break;
            cacheSettled_ = false;
            pendingRemovals_.pop_back();
        }
        for (NavObstacle* o : obstacles_) {
            if (!o->carving || !o->isActiveAndEnabled()) continue;
            if (ownAgentActive(*o)) continue;
            if (!carve(*o)) break;
        }
        if (m.batchRequests == 0) break;
    }
    inObstaclePass_ = false;
}

bool NavMesh::tilesUpToDate() const {
    if (!impl_->cache) return true;
    // A zero-time probe would build a tile; judge from the obstacles instead.
    for (int i = 0; i < impl_->cache->getObstacleCount(); ++i) {
        unsigned char s = impl_->cache->getObstacle(i)->state;
        if (s == DT_OBSTACLE_PROCESSING || s == DT_OBSTACLE_REMOVING) return false;
    }
    if (!pendingRemovals_.empty()) return false;
    for (NavObstacle* o : obstacles_)
        if (o->carving && o->isActiveAndEnabled() && o->carveState({}).pieces.empty()) return false;
    return true;
}

}  // namespace bh
