// The crowd of NavMeshAgents: each agent's CrowdState from frame to frame (placement on the
// mesh, destination and plan, braking, the parameters handed to DetourCrowd), the answers to
// the agent's questions, and the crowd step of every frame.
#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshImpl.h"
#include "engine/platform/Log.h"

namespace bh {

using navdetail::fromF;
using navdetail::horizontalSq;
using navdetail::kDestinationExtents;
using navdetail::kExternalMoveSq;
using navdetail::toF;
using CrowdState = NavMeshAgent::CrowdState;

namespace {

constexpr int kMaxStraightCorners = 32;
constexpr float kArrivedEpsilon = 0.01f;     // metres: remaining distance reads 0 below
constexpr float kSameDestinationSq = 1e-6f;  // (1 mm)^2

bool pendingState(unsigned char s) {
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

/// The agent's settings that its crowd parameters are made from.
CrowdState::Applied settingsOf(const NavMeshAgent& a) {
    return {a.speed, a.acceleration, a.radius, a.height, a.obstacleAvoidance};
}

/// Index of `ref` in `path` when it occurs there exactly once, else -1.
int onlyIndexOf(const dtPolyRef* path, int count, dtPolyRef ref) {
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (path[i] != ref) continue;
        if (at >= 0) return -1;
        at = i;
    }
    return at;
}

/// Length of the straight path from `from` along the corridor `path` to `target`, through
/// Detour's string pulling (at most kMaxStraightCorners corners; past them, straight on to the
/// target). `meshChanges` tells whether `tail` was remembered on the same polygons.
float straightDistance(const dtNavMeshQuery& query, long long meshChanges, const float* from,
                       const float* target, const dtPolyRef* path, int pathCount,
                       CrowdState::RemainingTail& tail) {
    float verts[kMaxStraightCorners * 3];
    unsigned char flags[kMaxStraightCorners];
    dtPolyRef refs[kMaxStraightCorners];
    float legs[kMaxStraightCorners + 1];
    int n = 0;
    // The stretch to the first corner. Detour's funnel starts afresh at every corner it emits
    // (its apex, and the corridor past the polygon it entered there), so what follows a corner
    // that is the same to the bit, on the same rest of the corridor, is the same too.
    const dtStatus head =
        query.findStraightPath(from, target, path, pathCount, verts, flags, refs, &n, 2);
    const bool corner =
        dtStatusSucceed(head) && n == 2 && dtStatusDetail(head, DT_BUFFER_TOO_SMALL) &&
        !dtStatusDetail(head, DT_PARTIAL_RESULT) && !(flags[1] & DT_STRAIGHTPATH_END);
    auto sum = [&](int count, const float* rest, int restCount) {
        float d = 0;
        const float* prev = from;
        for (int i = 0; i < count; ++i) {
            d += dtVdist(prev, verts + 3 * i);
            prev = verts + 3 * i;
        }
        for (int i = 0; i < restCount; ++i) d += rest[i];
        return d;
    };
    if (dtStatusSucceed(head) && n > 0 && !corner) {
        // No corner before the end (or the corridor broke first): that was the whole path.
        float d = sum(n, nullptr, 0);
        if (!(flags[n - 1] & DT_STRAIGHTPATH_END)) d += dtVdist(verts + 3 * (n - 1), target);
        return d;
    }
    if (corner && tail.cornerRef == refs[1] && tail.meshChanges == meshChanges &&
        !std::memcmp(tail.corner, verts + 3, sizeof tail.corner) &&
        !std::memcmp(tail.target, target, sizeof tail.target)) {
        const int at = onlyIndexOf(path, pathCount, refs[1]);
        if (at >= 0 && pathCount - at == tail.pathCount &&
            std::equal(path + at, path + pathCount, tail.path)) {
            return sum(2, tail.legs, tail.legCount);
        }
    }
    n = 0;
    const dtStatus full = query.findStraightPath(from, target, path, pathCount, verts, flags, refs,
                                                 &n, kMaxStraightCorners);
    if (!dtStatusSucceed(full) || n <= 0) return dtVdist(from, target);
    int legCount = 0;
    for (int i = 2; i < n; ++i) legs[legCount++] = dtVdist(verts + 3 * (i - 1), verts + 3 * i);
    if (!(flags[n - 1] & DT_STRAIGHTPATH_END))
        legs[legCount++] = dtVdist(verts + 3 * (n - 1), target);
    const float d = sum(std::min(n, 2), legs, legCount);
    tail.cornerRef = 0;
    const int at = corner ? onlyIndexOf(path, pathCount, refs[1]) : -1;
    if (at >= 0 && n >= 2 && !dtStatusDetail(full, DT_PARTIAL_RESULT) &&
        pathCount - at <= CrowdState::RemainingTail::kMaxPath &&
        legCount <= CrowdState::RemainingTail::kMaxLegs) {
        std::memcpy(tail.corner, verts + 3, sizeof tail.corner);
        std::memcpy(tail.target, target, sizeof tail.target);
        tail.pathCount = pathCount - at;
        std::copy(path + at, path + pathCount, tail.path);
        tail.legCount = legCount;
        std::copy(legs, legs + legCount, tail.legs);
        tail.meshChanges = meshChanges;
        tail.cornerRef = refs[1];
    }
    return d;
}

}  // namespace

namespace navdetail {

dtCrowdAgentParams agentParams(NavMeshAgent& a, bool braking, bool skipAvoidance) {
    dtCrowdAgentParams ap{};
    ap.radius = a.radius;
    ap.height = a.height;
    ap.maxAcceleration = a.acceleration;
    ap.maxSpeed = braking ? 0.0f : a.speed;
    ap.collisionQueryRange = a.radius * 12.0f;
    ap.pathOptimizationRange = a.radius * 30.0f;
    // No separation force: it reaches across the whole query range and pushes characters off
    // the points they were sent to (seats, counters). Avoidance and collisions keep them apart.
    ap.separationWeight = 0.0f;
    ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                     (a.obstacleAvoidance && !skipAvoidance ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    ap.obstacleAvoidanceType = 0;
    ap.userData = &a;
    return ap;
}

dtCrowdAgentParams standingParams(Vec3 half) {
    dtCrowdAgentParams ap{};
    ap.radius = std::max(half.x, half.z);
    ap.height = std::max(2.0f * half.y, 0.1f);
    ap.maxAcceleration = 0;
    ap.maxSpeed = 0;
    ap.collisionQueryRange = ap.radius * 4.0f;
    ap.pathOptimizationRange = ap.radius * 4.0f;
    ap.updateFlags = 0;
    return ap;
}

}  // namespace navdetail

// ---------------------------------------------------------------------------------------------
// Membership and placement

void NavMesh::addAgent(NavMeshAgent& a) {
    CrowdState& s = a.crowdState({});
    if (s.mesh == this) return;
    s.mesh = this;
    ++agentChanges_;
    agents_.push_back(&a);
    s.lastWritten = a.object().position();
    if (!building_) placeAgent(a);
}

void NavMesh::removeAgent(NavMeshAgent& a) {
    CrowdState& s = a.crowdState({});
    if (s.mesh != this) return;
    unplaceAgent(a);
    s.hasDestination = false;
    s.resubmit = false;
    s.pathValid = false;
    s.mesh = nullptr;
    ++agentChanges_;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavMesh::unplaceAgent(NavMeshAgent& a) {
    CrowdState& s = a.crowdState({});
    if (s.crowdIndex >= 0 && impl_->crowd) impl_->crowd->removeAgent(s.crowdIndex);
    s.crowdIndex = -1;
    s.pathValid = false;
    s.braking = false;
    s.remainingStamp = -1;
    // A destination is kept: it is planned again once the agent is back on a mesh.
    if (s.hasDestination) s.resubmit = true;
}

void NavMesh::placeAgent(NavMeshAgent& a) {
    Impl& m = *impl_;
    CrowdState& s = a.crowdState({});
    if (s.crowdIndex >= 0 || !m.crowd || building_) return;
    Vec3 at;
    // However far off the mesh a character was put, it starts from the nearest mesh point.
    if (!nearestPoint(a.object().position(), at, 1e4f)) return;
    dtCrowdAgentParams ap = navdetail::agentParams(a, false);
    float pos[3];
    toF(at, pos);
    int idx = m.crowd->addAgent(pos, &ap);
    if (idx < 0) {
        Log::warning("NavMesh: the crowd is full (settings.maxAgents); '" + a.object().name +
                     "' does not walk");
        return;
    }
    s.crowdIndex = idx;
    s.applied = settingsOf(a);
    s.braking = false;
    s.avoidanceSkipped = false;
    if (a.updatePosition) {
        a.object().setPosition(at);
        s.lastWritten = at;
    }
    if (s.hasDestination) {
        Vec3 d = s.destination;
        s.hasDestination = false;
        s.resubmit = false;
        agentSetDestination(a, d);
    }
}

void NavMesh::syncAgentParams(NavMeshAgent& a, bool force) {
    Impl& m = *impl_;
    CrowdState& s = a.crowdState({});
    // Braking: within the stopping distance (or stopped) the agent keeps its path but wants no
    // speed, and slows down at its acceleration.
    const dtCrowdAgent* ag = m.crowd->getAgent(s.crowdIndex);
    bool brake = s.stopped;
    if (!brake && s.pathValid && a.stoppingDistance > 0) {
        // The straight line is never longer than the path: a cheap test first.
        if (dtVdist(ag->npos, ag->corridor.getTarget()) <= a.stoppingDistance + 1e-4f)
            brake = agentRemaining(a) <= a.stoppingDistance;
    }
    // A braking agent wants no speed, so its steering velocity comes out zero; when the last
    // one was zero too, Detour's velocity sampling has only zero to choose from (every sample
    // is the desired velocity scaled, plus offsets scaled by the top speed). Sampling is then
    // skipped and the zero written in after the update (NavMesh::updateAgents): the same
    // motion for a fraction of the crowd's cost, since most agents stand at their points.
    const bool skip = brake && ag->dvel[0] == 0 && ag->dvel[1] == 0 && ag->dvel[2] == 0;
    const CrowdState::Applied wanted = settingsOf(a);
    if (!force && brake == s.braking && skip == s.avoidanceSkipped && s.applied == wanted) return;
    dtCrowdAgentParams ap = navdetail::agentParams(a, brake, skip);
    m.crowd->updateAgentParameters(s.crowdIndex, &ap);
    s.braking = brake;
    s.avoidanceSkipped = skip;
    s.applied = wanted;
}

// ---------------------------------------------------------------------------------------------
// Destination and path

bool NavMesh::agentSetDestination(NavMeshAgent& a, Vec3 target) {
    ensureBuilt();
    Impl& m = *impl_;
    CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0) placeAgent(a);
    if (s.crowdIndex < 0 || !m.query) return false;
    const dtCrowdAgent* ag = m.crowd->getAgent(s.crowdIndex);
    if (s.hasDestination && (target - s.destination).sqrLength() < kSameDestinationSq &&
        (s.pathValid || s.resubmit || pendingState(ag->targetState)))
        return s.destRef != 0;
    s.destination = target;
    s.hasDestination = true;
    float c[3], p[3];
    toF(target, c);
    dtPolyRef ref = 0;
    m.query->findNearestPoly(c, kDestinationExtents, &m.filter, &ref, p);
    s.destRef = ref;
    s.remainingStamp = -1;
    if (!ref) {
        m.crowd->resetMoveTarget(s.crowdIndex);
        s.pathValid = false;
        s.resubmit = false;
        return false;
    }
    s.snapped = fromF(p);
    // One plan at a time: while a long plan is queued, a new destination waits for it, so a
    // destination set every frame still gets planned.
    if (ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
        s.resubmit = true;
        return true;
    }
    agentSubmit(a);
    return true;
}

void NavMesh::agentSubmit(NavMeshAgent& a) {
    Impl& m = *impl_;
    CrowdState& s = a.crowdState({});
    s.resubmit = false;
    if (s.crowdIndex < 0 || !s.hasDestination || !s.destRef) return;
    if (!m.nav->isValidPolyRef(s.destRef)) {
        // The tile under the destination was rebuilt; find it again.
        float c[3], p[3];
        toF(s.destination, c);
        dtPolyRef ref = 0;
        m.query->findNearestPoly(c, kDestinationExtents, &m.filter, &ref, p);
        s.destRef = ref;
        if (!ref) {
            m.crowd->resetMoveTarget(s.crowdIndex);
            s.pathValid = false;
            return;
        }
        s.snapped = fromF(p);
    }
    float p[3];
    toF(s.snapped, p);
    m.crowd->requestMoveTarget(s.crowdIndex, s.destRef, p);
    s.remainingStamp = -1;
}

void NavMesh::agentReset(NavMeshAgent& a) {
    CrowdState& s = a.crowdState({});
    s.hasDestination = false;
    s.resubmit = false;
    s.pathValid = false;
    s.destRef = 0;
    s.remainingStamp = -1;
    if (s.crowdIndex >= 0 && impl_->crowd) impl_->crowd->resetMoveTarget(s.crowdIndex);
}

bool NavMesh::agentWarp(NavMeshAgent& a, Vec3 position, bool keepDestination) {
    ensureBuilt();
    Impl& m = *impl_;
    CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0) placeAgent(a);
    if (s.crowdIndex < 0) return false;
    Vec3 at;
    if (!nearestPoint(position, at, 1e4f)) return false;
    float pos[3], q[3], half[3] = {0.5f, 1.0f, 0.5f};
    toF(at, pos);
    dtPolyRef ref = 0;
    m.query->findNearestPoly(pos, half, &m.filter, &ref, q);
    if (!ref) return false;
    dtCrowdAgent* ag = m.crowd->getEditableAgent(s.crowdIndex);
    ag->corridor.reset(ref, q);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVcopy(ag->npos, q);
    ag->desiredSpeed = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    m.crowd->resetMoveTarget(s.crowdIndex);
    s.pathValid = false;
    s.remainingStamp = -1;
    if (a.updatePosition) {
        a.object().setPosition(fromF(q));
        s.lastWritten = fromF(q);
    }
    if (keepDestination && s.hasDestination) {
        agentSubmit(a);
    } else {
        s.hasDestination = false;
        s.resubmit = false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// What the agent reads

float NavMesh::agentRemaining(const NavMeshAgent& a) const {
    const CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0 || !s.pathValid || !impl_->crowd) return NavMeshAgent::kInfinity;
    if (s.remainingStamp == updates_) return s.remaining;
    const Impl& m = *impl_;
    const dtCrowdAgent* ag = m.crowd->getAgent(s.crowdIndex);
    const float* target = ag->corridor.getTarget();
    // The straight path below is a function of these alone.
    CrowdState::RemainingFrom& from = s.remainingFrom;
    const int pathCount = ag->corridor.getPathCount();
    const dtPolyRef* path = ag->corridor.getPath();
    if (from.pathCount == pathCount && from.meshChanges == meshChanges_ &&
        from.destRef == s.destRef && !std::memcmp(from.position, ag->npos, sizeof from.position) &&
        !std::memcmp(from.target, target, sizeof from.target) &&
        !std::memcmp(&from.snapped, &s.snapped, sizeof from.snapped) &&
        std::equal(path, path + pathCount, from.path)) {
        s.remainingStamp = updates_;
        return s.remaining;
    }
    float d = straightDistance(*m.query, meshChanges_, ag->npos, target, path, pathCount,
                               s.remainingTail);
    // A path that stops short of the destination has not got there: count the gap.
    if (ag->corridor.getLastPoly() != s.destRef)
        d += std::sqrt(horizontalSq(fromF(target), s.snapped));
    if (d < kArrivedEpsilon) d = 0;
    s.remaining = d;
    s.remainingStamp = updates_;
    from.pathCount = -1;
    if (pathCount <= CrowdState::RemainingFrom::kMaxPath) {
        std::memcpy(from.position, ag->npos, sizeof from.position);
        std::memcpy(from.target, target, sizeof from.target);
        from.snapped = s.snapped;
        from.destRef = s.destRef;
        from.meshChanges = meshChanges_;
        std::copy(path, path + pathCount, from.path);
        from.pathCount = pathCount;
    }
    return d;
}

bool NavMesh::agentPending(const NavMeshAgent& a) const {
    const CrowdState& s = a.crowdState({});
    if (!s.hasDestination) return false;
    if (s.resubmit) return true;
    if (s.crowdIndex < 0 || !impl_->crowd) return false;
    return pendingState(impl_->crowd->getAgent(s.crowdIndex)->targetState);
}

NavPathStatus NavMesh::agentStatus(const NavMeshAgent& a) const {
    const CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0 || !s.pathValid || !impl_->crowd) return NavPathStatus::Invalid;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(s.crowdIndex);
    return ag->corridor.getLastPoly() == s.destRef ? NavPathStatus::Complete
                                                   : NavPathStatus::Partial;
}

Vec3 NavMesh::agentDesiredVelocity(const NavMeshAgent& a) const {
    const CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0 || !impl_->crowd) return {};
    return fromF(impl_->crowd->getAgent(s.crowdIndex)->nvel);
}

Vec3 NavMesh::agentVelocity(const NavMeshAgent& a) const {
    const CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0 || !impl_->crowd) return {};
    return fromF(impl_->crowd->getAgent(s.crowdIndex)->vel);
}

Vec3 NavMesh::agentNextPosition(const NavMeshAgent& a) const {
    const CrowdState& s = a.crowdState({});
    if (s.crowdIndex < 0 || !impl_->crowd) return a.object().position();
    return fromF(impl_->crowd->getAgent(s.crowdIndex)->npos);
}

// ---------------------------------------------------------------------------------------------
// The crowd step of a frame

void NavMesh::updateAgents(float dt) {
    Impl& m = *impl_;
    // Placement, outside moves, parameters, braking, coalesced requests.
    for (NavMeshAgent* a : agents_) {
        CrowdState& s = a->crowdState({});
        if (s.crowdIndex < 0) placeAgent(*a);
        if (s.crowdIndex < 0) continue;
        if (a->updatePosition &&
            horizontalSq(a->object().position(), s.lastWritten) > kExternalMoveSq)
            agentWarp(*a, a->object().position(), true);
        syncAgentParams(*a, false);
        const dtCrowdAgent* ag = m.crowd->getAgent(s.crowdIndex);
        if (s.resubmit && !pendingState(ag->targetState)) agentSubmit(*a);
    }

    if (dt > 0) m.crowd->update(dt, nullptr);
    ++updates_;

    for (NavMeshAgent* a : agents_) {
        CrowdState& s = a->crowdState({});
        if (s.crowdIndex < 0) continue;
        if (s.avoidanceSkipped && dt > 0) {
            // What sampling would have chosen (syncAgentParams): zero, of either sign before.
            dtVset(m.crowd->getEditableAgent(s.crowdIndex)->nvel, 0, 0, 0);
        }
        const dtCrowdAgent* ag = m.crowd->getAgent(s.crowdIndex);
        if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
            // The floor under it was cut away (an obstacle switched on where it stood): it
            // steps to the nearest mesh point and goes on to its destination.
            agentWarp(*a, fromF(ag->npos), true);
            ag = m.crowd->getAgent(s.crowdIndex);
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_VALID)
            s.pathValid = true;
        else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED)
            s.pathValid = false;
        if (s.resubmit && !pendingState(ag->targetState)) agentSubmit(*a);
        Object& obj = a->object();
        if (a->updatePosition) {
            Vec3 p = fromF(ag->npos);
            obj.setPosition(p);
            s.lastWritten = p;
        }
        if (a->updateRotation && dt > 0) {
            Vec3 v = fromF(ag->vel);
            if (v.x * v.x + v.z * v.z > 1e-4f) {
                Quat want = Quat::lookRotation(Vec3{v.x, 0, v.z});
                Quat have = obj.rotation();
                float ang = angle(have, want);
                float step = a->angularSpeed * dt;
                obj.setRotation(ang <= step ? want : slerp(have, want, step / ang));
            }
        }
    }
}

}  // namespace bh
