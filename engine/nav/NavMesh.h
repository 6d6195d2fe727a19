#pragma once
// The navigation mesh of one world, made on first use through world.system<NavMesh>().
//
// Built with Recast from the walkable faces of every active NavSurface, with every active
// carving NavObstacle cut out (widened by settings.agentRadius), as tiles of a Detour tile cache
// so that obstacles can be switched on and off while the game runs. The build gathers surfaces
// and obstacles in hierarchy order, so the same scene gives the same mesh. It happens by itself
// when a surface is enabled or disabled (at the start of the next frame, or at the next query),
// or on build().
//
// Each frame, after the components' Update (Phase::Frame), update() applies obstacle changes,
// runs the crowd of NavMeshAgents and writes their positions back to their objects. It makes
// no heap allocation once agents and obstacles are registered.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/nav/NavPathStatus.h"

namespace bh {

class NavMeshAgent;
class NavObstacle;

class NavMesh : public WorldSystem {
  public:
    explicit NavMesh(World& world);
    ~NavMesh() override;

    NavMeshSettings settings;

    /// Builds the mesh now from the loaded scenes. True when it has at least one polygon.
    bool build();
    /// Asks for a build at the start of the next frame or before the next query.
    void markDirty() { dirty_ = true; }
    /// Whether a mesh with polygons exists (building first if one is due).
    bool hasMesh();

    // Queries. Points are in world space; results lie on the mesh.
    /// The mesh point nearest `point` within `maxDistance` metres across (and twice that up or
    /// down). False when there is none.
    bool nearestPoint(Vec3 point, Vec3& out, float maxDistance = 100.0f);
    /// Whether `point` stands on the mesh: within `tolerance` metres across and within the
    /// climb height up or down of a polygon.
    bool isOnMesh(Vec3 point, float tolerance = 0.05f);
    /// Where a walker at `from` ends up heading for `to` along the surface: it slides along
    /// borders and never leaves the mesh. `from` off the mesh starts from its nearest point.
    /// Without a mesh near `from`, returns `to` unchanged.
    Vec3 moveAlongSurface(Vec3 from, Vec3 to);
    /// The corners of the shortest path over all areas, `from` and the end included (cleared
    /// first). A Partial path ends at the reachable point nearest `to`.
    NavPathStatus findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);

    /// One frame: obstacle changes, the crowd, agent positions. The world calls it.
    void update(float dt);

    // Inspection (tests, developer tools, benchmarks).
    int polygonCount() const;
    int tileCount() const;
    /// FNV-1a hash of every tile's vertices, polygons and areas: equal meshes, equal hashes.
    uint64_t contentHash() const;
    /// Tile rebuilds still owed for carving changes.
    bool tilesUpToDate() const;
    int agentCount() const { return static_cast<int>(agents_.size()); }
    /// Crowd updates run so far.
    long long updateCount() const { return updates_; }

    // Registration, called by the components from OnEnable and OnDisable.
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    void addObstacle(NavObstacle& obstacle);
    void removeObstacle(NavObstacle& obstacle);

    void onComponentDestroyed(Component& c) override;

  private:
    // The agent's methods are answered by the crowd step (NavMeshCrowd.cpp).
    friend class NavMeshAgent;
    struct Impl;

    // Building (NavMeshBuild.cpp; the geometry is gathered in NavMeshGeometry.cpp).
    void ensureBuilt();
    void clear();

    // Obstacles (NavMeshCarving.cpp).
    /// Carves the obstacles present at build time, in hierarchy order.
    void carvePresent(const std::vector<NavObstacle*>& present);
    /// This frame's obstacle changes: standing members, then carving batch by batch.
    void updateObstacles();
    void syncObstacle(NavObstacle& o);
    void uncarve(NavObstacle& o);
    bool carve(NavObstacle& o);
    void dropProxy(NavObstacle& o);
    /// o.worldBox(), worked out again only when its transform chain, size or center changed.
    /// Within one updateObstacles pass, where nothing moves, it is looked at once.
    void obstacleBox(NavObstacle& o, Vec3& center, Vec3& half, float& yawDegrees) const;
    /// Whether the obstacle's own object has an enabled agent, which then stands for it.
    bool ownAgentActive(NavObstacle& o) const;

    // The crowd of agents (NavMeshCrowd.cpp).
    /// This frame's crowd step: placement, outside moves, parameters, the crowd update and
    /// the positions written back.
    void updateAgents(float dt);
    void placeAgent(NavMeshAgent& a);
    void unplaceAgent(NavMeshAgent& a);
    bool agentSetDestination(NavMeshAgent& a, Vec3 target);
    void agentSubmit(NavMeshAgent& a);
    void agentReset(NavMeshAgent& a);
    bool agentWarp(NavMeshAgent& a, Vec3 position, bool keepDestination);
    float agentRemaining(const NavMeshAgent& a) const;
    bool agentPending(const NavMeshAgent& a) const;
    NavPathStatus agentStatus(const NavMeshAgent& a) const;
    Vec3 agentDesiredVelocity(const NavMeshAgent& a) const;
    Vec3 agentVelocity(const NavMeshAgent& a) const;
    Vec3 agentNextPosition(const NavMeshAgent& a) const;
    void syncAgentParams(NavMeshAgent& a, bool force);

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavObstacle*> obstacles_;
    std::vector<unsigned int> pendingRemovals_;  // tile-cache obstacles still to remove
    long long agentChanges_ = 0;                 // agents added or removed so far
    long long meshChanges_ = 0;   // builds and tile rebuilds that may have changed polygons
    bool cacheSettled_ = false;   // the tile cache owes no rebuild and holds no request
    long long obstaclePass_ = 0;  // updateObstacles passes so far
    bool inObstaclePass_ = false;
    int builtPolygons_ = 0;
    bool dirty_ = false;
    bool building_ = false;
    long long updates_ = 0;
};

}  // namespace bh
