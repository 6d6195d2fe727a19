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
#include "engine/nav/NavMeshKey.h"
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
    Vec3 destination() const { return state_.destination; }
    /// Drops the destination and the path; the agent slows to a stop.
    void ResetPath();

    /// Metres along the path to the destination; for a partial path also the gap from its end
    /// to the destination. Infinite without a path. Distances under 1 cm read as 0.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const { return state_.pathValid; }
    NavPathStatus pathStatus() const;
    /// The velocity the agent wants this frame (path and avoidance), metres per second.
    Vec3 desiredVelocity() const;
    /// The velocity it moved with in the last crowd update.
    Vec3 velocity() const;
    /// While stopped the agent keeps its path and does not move along it.
    bool isStopped() const { return state_.stopped; }
    void setIsStopped(bool stopped) { state_.stopped = stopped; }
    /// Moves the agent (and its object) to the mesh point nearest `position`, dropping its
    /// path. False when no mesh is near.
    bool Warp(Vec3 position);
    bool isOnNavMesh() const { return state_.crowdIndex >= 0; }
    /// Where the crowd has the agent (its object's position with updatePosition).
    Vec3 nextPosition() const;

    void OnEnable() override;
    void OnDisable() override;

    /// Everything the agent is in the crowd, in one place. The agent reads it; NavMesh writes
    /// it (its crowd step, engine/nav/NavMeshCrowd.cpp), and the agent itself only for
    /// setIsStopped and for a ResetPath while on no mesh. Only NavMesh can make the key.
    struct CrowdState {
        /// The agent's settings as last handed to the crowd; any change is handed on.
        struct Applied {
            float speed = -1, acceleration = -1, radius = -1, height = -1;
            bool obstacleAvoidance = true;
            bool operator==(const Applied&) const = default;
        };

        NavMesh* mesh = nullptr;   // the mesh the agent is registered with
        int crowdIndex = -1;       // its slot in the crowd; -1 while not on the mesh
        Vec3 destination;          // the point last asked for
        Vec3 snapped;              // the destination on the mesh
        unsigned int destRef = 0;  // the polygon `snapped` lies on
        bool hasDestination = false;
        bool resubmit = false;  // a new destination waits for the running plan to finish
        bool pathValid = false;
        bool braking = false;  // the crowd was told to want no speed
        bool stopped = false;
        Vec3 lastWritten;  // position last written to the object, to tell moves by others
        Applied applied;
        // remainingDistance() as worked out at crowd update `remainingStamp` (-1: not yet).
        mutable float remaining = kInfinity;
        mutable long long remainingStamp = -1;
        /// What `remaining` was worked out from. An agent standing at its point keeps all of it
        /// from frame to frame, and the answer is then the same to the bit without asking Detour.
        struct RemainingFrom {
            static constexpr int kMaxPath = 16;  // longer corridors are worked out every time
            float position[3], target[3];
            Vec3 snapped;
            unsigned int destRef = 0;
            int pathCount = -1;  // -1: nothing remembered
            unsigned int path[kMaxPath];
            long long meshChanges = -1;
        };
        mutable RemainingFrom remainingFrom;
        /// The straight path past its first corner, as last worked out in full. Past a corner
        /// the path is a function of that corner, the corridor from the polygon entered there
        /// and the target alone, so while a walking agent heads for the same corner only the
        /// stretch up to it is asked of Detour and the rest is added from here.
        struct RemainingTail {
            static constexpr int kMaxPath = 32;  // longer rests of a corridor: not remembered
            static constexpr int kMaxLegs = 32;
            float corner[3], target[3];
            unsigned int cornerRef = 0;  // 0: nothing remembered
            int pathCount = 0;
            unsigned int path[kMaxPath];  // the corridor from `cornerRef` to its end
            int legCount = 0;
            float legs[kMaxLegs];  // metres, in path order, the gap to the target last
            long long meshChanges = -1;
        };
        mutable RemainingTail remainingTail;
        bool avoidanceSkipped = false;  // the crowd was told not to sample avoidance for it
    };
    CrowdState& crowdState(NavMeshKey) { return state_; }
    const CrowdState& crowdState(NavMeshKey) const { return state_; }

  private:
    CrowdState state_;
};

}  // namespace bh
