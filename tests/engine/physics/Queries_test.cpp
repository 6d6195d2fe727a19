/*
 * Asks the physics world for rays and sphere overlaps in scenes simple enough to work out by hand.
 * Most tests place spheres of radius 0.5 on the axes, so the surface a ray from the origin meets
 * lies 0.5 before the centre. Layer masks, trigger filtering, range limits and result order are
 * each checked against those distances. The queries run without a physics step before them, apart
 * from one test that steps first to show that later changes are still seen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with an empty world.
class Queries : public testing::Test {
  protected:
    Collider& sphereAt(const char* name, Vec3 pos, int layer, bool trigger = false) {
        Object& o = w.createObject(name);
        o.localPosition = pos;
        o.layer = layer;
        auto* c = o.addComponent<SphereCollider>();
        c->radius = 0.5f;
        c->isTrigger = trigger;
        return *c;
    }
    World w;
    // Initialised from w, so it must stay declared after it: members are initialised in
    // declaration order.
    Physics& physics = w.system<Physics>();
};

// Valid for layers 0 to 31; shifting a 32-bit value by 32 or more is undefined.
constexpr uint32_t bit(int layer) {
    return 1u << layer;
}

}  // namespace

TEST_F(Queries, RaycastTakesTheNearestHitOnTheMask) {
    Collider& a = sphereAt("a", {2, 0, 0}, 0);
    Collider& b = sphereAt("b", {4, 0, 0}, 3);
    Collider& c = sphereAt("c", {6, 0, 0}, 5);
    struct Case {
        uint32_t mask;
        Collider* expected;
    };
    // Each mask removes nearer spheres: with layers 3 and 5 the ray passes through a on layer 0
    // and stops at b. Layer 1 holds nothing, and an empty mask matches nothing.
    for (const Case& tc : {Case{Physics::kAllLayers, &a}, Case{bit(3) | bit(5), &b},
                           Case{bit(5), &c}, Case{bit(1), nullptr}, Case{0, nullptr}}) {
        RaycastHit hit;
        bool got = physics.raycast({0, 0, 0}, {1, 0, 0}, 100, tc.mask, hit);
        EXPECT_EQ(got, tc.expected != nullptr) << tc.mask;
        // The remaining checks read the hit, which means something only when the ray struck a
        // collider and one was expected.
        if (!got || !tc.expected) continue;
        EXPECT_EQ(hit.collider, tc.expected);
        // For b at x = 4 this is 3.5. The ray starts at the origin along x, so the hit point's x
        // equals the distance, and the normal faces back towards the start.
        EXPECT_NEAR(hit.distance, hit.collider->object().localPosition.x - 0.5f, 1e-5f);
        EXPECT_NEAR(hit.point.x, hit.distance, 1e-5f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    }
}

TEST_F(Queries, RaycastRespectsDistanceTriggersAndDirection) {
    sphereAt("trigger", {2, 0, 0}, 0, true);
    Collider& solid = sphereAt("solid", {4, 0, 0}, 0);
    RaycastHit hit;
    // The direction is deliberately not of unit length.
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {3, 0, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->object().name, "trigger") << "triggers are hit by default";
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 10, Physics::kAllLayers, hit, false));
    EXPECT_EQ(hit.collider, &solid);
    // The solid sphere's surface is at 3.5, just out of reach, and the nearer trigger is excluded.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 3.4f, Physics::kAllLayers, hit, false));
    // A direction of zero length and, below, a negative distance are misses, not errors.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 10, Physics::kAllLayers, hit));
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, -1, Physics::kAllLayers, hit));
}

TEST_F(Queries, RaycastAllListsHitsNearestFirst) {
    // Created out of distance order, so a list in creation order would fail the checks below.
    sphereAt("far", {6, 0, 0}, 0);
    sphereAt("near", {2, 0, 0}, 0);
    sphereAt("mid", {4, 0, 0}, 2);
    sphereAt("off", {4, 3, 0}, 0);
    std::vector<RaycastHit> hits;
    ASSERT_EQ(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, hits), 3u);
    EXPECT_EQ(hits[0].collider->object().name, "near");
    EXPECT_EQ(hits[1].collider->object().name, "mid");
    EXPECT_EQ(hits[2].collider->object().name, "far");
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 100, ~bit(2), hits), 2u);
    // Only the near sphere's surface, at 1.5, is within 3; the next one is at 3.5.
    EXPECT_EQ(physics.raycastAll({0, 0, 0}, {1, 0, 0}, 3, Physics::kAllLayers, hits), 1u);
}

TEST_F(Queries, OverlapSphereFiltersByLayerAndTrigger) {
    Collider& a = sphereAt("a", {1, 0, 0}, 0);
    Collider& b = sphereAt("b", {0, 1, 0}, 4, true);
    Collider& c = sphereAt("c", {0, 0, 1}, 7);
    sphereAt("far", {5, 0, 0}, 0);
    std::vector<Collider*> out;
    // Each of the three centres is 1 from the query point, less than the radii's sum of 1.5. The
    // fourth sphere begins at 4.5.
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 1, Physics::kAllLayers, out), 3u);
    EXPECT_EQ(out, (std::vector<Collider*>{&a, &b, &c})) << "in registration order";
    physics.overlapSphere({0, 0, 0}, 1, bit(4) | bit(7), out);
    EXPECT_EQ(out, (std::vector<Collider*>{&b, &c}));
    physics.overlapSphere({0, 0, 0}, 1, Physics::kAllLayers, out, false);
    EXPECT_EQ(out, (std::vector<Collider*>{&a, &c}));
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 1, 0, out), 0u);
    // The vector still held two colliders from the query before, so an empty result must also
    // clear it.
    EXPECT_TRUE(out.empty());
}

TEST_F(Queries, OverlapSphereMeetsOrientedBoxesAndCapsules) {
    Object& boxObj = w.createObject("box");
    boxObj.setEulerAngles({0, 45, 0});
    boxObj.addComponent<BoxCollider>()->size = {2, 2, 2};
    Object& capObj = w.createObject("capsule");
    capObj.localPosition = {0, 0, 10};
    capObj.addComponent<CapsuleCollider>()->direction = 0;  // 2 m long along x
    std::vector<Collider*> out;
    // The turned box reaches x = 1.41 at its corner and the query sphere begins at 1.35. Unturned,
    // the box would end at x = 1 and be missed.
    EXPECT_EQ(physics.overlapSphere({1.55f, 0, 0}, 0.2f, Physics::kAllLayers, out), 1u)
        << "the turned box's corner";
    // The point is 1.70 from the centre along the diagonal, where the face lies at 1. The gap of
    // 0.70 exceeds the radius, though the point is within the box's axis-aligned bounds of 1.41.
    EXPECT_EQ(physics.overlapSphere({1.2f, 0, 1.2f}, 0.3f, Physics::kAllLayers, out), 0u)
        << "inside the box's bounds only";
    // Along x the query begins at 0.95, inside the capsule's end at 1. The same kind of probe from
    // above must miss; an upright capsule would give the opposite results.
    EXPECT_EQ(physics.overlapSphere({1.3f, 0, 10}, 0.35f, Physics::kAllLayers, out), 1u);
    EXPECT_EQ(physics.overlapSphere({0, 1.2f, 10}, 0.35f, Physics::kAllLayers, out), 0u);
}

TEST_F(Queries, QueriesSeeTheCurrentTransformsAndOnlyActiveColliders) {
    Collider& a = sphereAt("a", {0, 0, 0}, 0);
    std::vector<Collider*> out;
    // Lets the physics world see the old position first, so a query answering from what the step
    // stored would find the sphere in the wrong place.
    w.tick(0.02);
    a.object().localPosition = {10, 0, 0};  // moved after the last step
    EXPECT_EQ(physics.overlapSphere({10, 0, 0}, 0.1f, Physics::kAllLayers, out), 1u);
    EXPECT_EQ(physics.overlapSphere({0, 0, 0}, 0.1f, Physics::kAllLayers, out), 0u);
    a.setEnabled(false);
    EXPECT_EQ(physics.overlapSphere({10, 0, 0}, 0.1f, Physics::kAllLayers, out), 0u);
    a.setEnabled(true);
    a.object().setActive(false);
    RaycastHit hit;
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, hit));
    // No step follows, so a collider that becomes active again has to be visible to queries at
    // once.
    a.object().setActive(true);
    EXPECT_TRUE(physics.raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::kAllLayers, hit));
}

TEST_F(Queries, GroundProbeStyleRayFromInsideItsOwnColliderHitsTheFloor) {
    Object& floor = w.createObject("Floor");
    floor.localPosition = {0, -0.5f, 0};
    floor.addComponent<BoxCollider>()->size = {20, 1, 20};
    Object& player = w.createObject("Player");
    player.localPosition = {0, 1, 0};
    player.addComponent<CapsuleCollider>();
    RaycastHit hit;
    // The ray starts in the middle of the player's own capsule, which must not count as a hit. The
    // floor's top is at y = 0, one metre below the start and within the reach of 2.
    ASSERT_TRUE(physics.raycast(player.position(), {0, -1, 0}, 2, Physics::kAllLayers, hit));
    EXPECT_EQ(hit.collider->object().name, "Floor");
    EXPECT_NEAR(hit.distance, 1, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
}

}  // namespace physicstest
