#pragma once
// Small programmatic scenes for the navigation tests: floors, obstacles and agents made
// directly in a world, with their fields set before their hooks run.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace navtest {

using bh::Vec3;

struct NavScene {
    bh::World world;
    bh::Scene& scene;

    NavScene() : scene(world.createScene("Test")) {}

    bh::NavMesh& nav() { return world.system<bh::NavMesh>(); }

    /// A floor whose walkable top face lies at `pos.y`, `size` across (x, z).
    bh::NavSurface& floor(Vec3 pos, float sx, float sz, const std::string& name = "Floor") {
        world.beginConstruction();
        bh::Object& o = world.createObject(name);
        o.localPosition = pos;
        auto* s = o.addComponent<bh::NavSurface>();
        s->size = {sx, 0, sz};
        world.endConstruction(&o);
        return *s;
    }

    /// A box standing on the floor at `pos` (its base), `size` big, turned by `yaw` degrees.
    bh::NavObstacle& obstacle(Vec3 pos, Vec3 size, float yaw = 0, bool carving = true,
                              const std::string& name = "Box") {
        world.beginConstruction();
        bh::Object& o = world.createObject(name);
        o.localPosition = pos;
        o.localRotation = bh::Quat::euler({0, yaw, 0});
        auto* b = o.addComponent<bh::NavObstacle>();
        b->size = size;
        b->center = {0, size.y * 0.5f, 0};
        b->carving = carving;
        world.endConstruction(&o);
        return *b;
    }

    bh::NavMeshAgent& agent(Vec3 pos, const std::string& name = "Walker", float speed = 3.5f) {
        world.beginConstruction();
        bh::Object& o = world.createObject(name);
        o.localPosition = pos;
        auto* a = o.addComponent<bh::NavMeshAgent>();
        a->speed = speed;
        a->radius = 0.4f;
        world.endConstruction(&o);
        return *a;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0 / 60.0);
    }
};

/// Whether `p` lies inside the footprint of an axis-aligned box centred at `c` with half sizes.
inline bool insideXZ(Vec3 p, Vec3 c, float hx, float hz) {
    return std::fabs(p.x - c.x) < hx && std::fabs(p.z - c.z) < hz;
}

inline float flatDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace navtest
