#pragma once
// A character that walks on the navigation mesh. While active and enabled it is a member of the
// world's crowd (DetourCrowd): it plans a path to its destination, steers around other agents
// and standing obstacles, and with `updatePosition` moves its object along the path every frame
// (NavMesh's update, after the components' Update). An agent that starts off the mesh, or is
// moved off it, is placed on the nearest point of the mesh first.
//
// Reading the path: an agent has a path once its destination has been planned. Planning takes
// one crowd update, sometimes a few on long routes; meanwhile pathPending() is true. Without a
// path the remaining distance reads infinite, so "no path yet" never looks like "arrived".
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavPathStatus.h"

namespace bh {

class NavMesh;

class NavMeshAgent : public Component {
    BH_COMPONENT(NavMeshAgent)
  public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    float speed = 3.5f;           ///< top speed, metres per second
    float angularSpeed = 120.0f;  ///< turn rate with updateRotation, degrees per second
    float acceleration = 8.0f;    ///< metres per second squared
    /// The agent brakes once its remaining distance is within this many metres.
    float stoppingDistance = 0.0f;
    float radius = 0.5f;         ///< metres, for steering around others
    float height = 2.0f;         ///< metres
    bool updatePosition = true;  ///< the agent moves its object
    bool updateRotation = true;  ///< the agent turns its object toward its motion
    bool obstacleAvoidance = true;

    /// Plans a path to `target` (snapped to the mesh within 2 m across and 4 m up or down).
    /// False when the agent is not on the mesh or no mesh lies near the target; the old path is
    /// dropped then. Asking again for the same point (within 1 mm) keeps the current plan.
    bool SetDestination(Vec3 target);
    /// The point last asked for.
    Vec3 destination() const { return destination_; }
    /// Drops the destination and the path; the agent slows to a stop.
    void ResetPath();

    /// Metres along the path to the destination; for a partial path also the gap from its end
    /// to the destination. Infinite without a path. Distances under 1 cm read as 0.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const { return pathValid_; }
    NavPathStatus pathStatus() const;
    /// The velocity the agent wants this frame (path and avoidance), metres per second.
    Vec3 desiredVelocity() const;
    /// The velocity it moved with in the last crowd update.
    Vec3 velocity() const;
    /// While stopped the agent keeps its path and does not move along it.
    bool isStopped() const { return stopped_; }
    void setIsStopped(bool stopped) { stopped_ = stopped; }
    /// Moves the agent (and its object) to the mesh point nearest `position`, dropping its
    /// path. False when no mesh is near.
    bool Warp(Vec3 position);
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Where the crowd has the agent (its object's position with updatePosition).
    Vec3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class NavMesh;
    NavMesh* mesh_ = nullptr;
    int crowdIndex_ = -1;
    Vec3 destination_;
    Vec3 snapped_;  // destination on the mesh
    unsigned int destRef_ = 0;
    bool hasDestination_ = false;
    bool resubmit_ = false;  // a new destination waits for the running plan to finish
    bool pathValid_ = false;
    bool braking_ = false;
    bool stopped_ = false;
    Vec3 lastWritten_;  // position last written to the object
    float appliedSpeed_ = -1, appliedAccel_ = -1, appliedRadius_ = -1, appliedHeight_ = -1;
    bool appliedAvoidance_ = true;
    mutable float remaining_ = kInfinity;
    mutable long long remainingStamp_ = -1;
};

}  // namespace bh
