/*
 * Lets single bodies, jointed bodies and a row of tiles run in fresh worlds at a fixed 0.02 s
 * step, then checks where they end up. A body is set up through its components and fields, the
 * world runs for a few simulated seconds, and position, velocity and flags are read back. Resting
 * heights get a small tolerance, while positions that physics must not touch are compared exactly.
 * Run times are long enough for a fall to finish, so changing a start height or a duration can
 * turn a resting check into a mid-air one.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;

namespace {

// With the default size the bottom lies 0.5 below the object's origin, which is why tests using
// this body expect it to rest at y = 0.5.
Object& boxBody(World& w, Vec3 pos, Vec3 size = {1, 1, 1}) {
    Object& o = w.createObject("body");
    o.localPosition = pos;
    o.addComponent<BoxCollider>()->size = size;
    o.addComponent<Rigidbody>();
    return o;
}

}  // namespace

TEST(Bodies, FallWithGravityAndRestOnTheGround) {
    World w;
    Object& o = boxBody(w, {0, 5, 0});
    auto* body = o.getComponent<Rigidbody>();
    w.run(0.5, 0.02);
    // Free fall: 5 - g t^2 / 2 = 3.77 at 0.5 s (the step integrates a little ahead of that).
    EXPECT_NEAR(o.position().y, 3.77f, 0.06f);
    // Gravity alone gives about -9.81 * 0.5 = -4.9 by now, so the limit leaves room for the
    // integration step.
    EXPECT_LT(body->velocity.y, -4.5f);
    EXPECT_FALSE(body->isGrounded());
    // The box has 4.5 m to fall, which takes just under 1 s; 2.5 s in total leaves time to settle.
    w.run(2.0, 0.02);
    EXPECT_NEAR(o.position().y, 0.5f, 1e-4f) << "the box's bottom rests on y = 0";
    EXPECT_EQ(body->velocity, Vec3::zero());
    EXPECT_TRUE(body->isGrounded());
    EXPECT_EQ(o.position().x, 0);
}

// One resting setup. expectedY is the ground height plus the distance from the body's origin down
// to its lowest solid point: 1.5 + 0.25 = 1.75 for the sphere, and 0 + 1 + 0.5 = 1.5 for the box
// on the child.
struct RestCase {
    const char* name;
    float groundHeight;
    bool sphere;  // otherwise a box one metre below the body on a child
    float expectedY;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RestCase; failures then show the case name instead of raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) {
    *os << c.name;
}

class Resting : public testing::TestWithParam<RestCase> {};

TEST_P(Resting, TheBottomOfTheSolidCollidersMeetsTheGround) {
    const RestCase& tc = GetParam();
    World w;
    w.system<Physics>().groundHeight = tc.groundHeight;
    Object& o = w.createObject("body");
    o.localPosition = {0, 8, 0};
    o.addComponent<Rigidbody>();
    if (tc.sphere) {
        o.addComponent<SphereCollider>()->radius = 0.25f;
    } else {
        // The body sits on the parent and the solid collider on the child, so the resting height
        // is right only if colliders of child objects count and their offset is included.
        Object& child = w.createObject("leg", &o);
        child.localPosition = {0, -1, 0};
        child.addComponent<BoxCollider>();
        // A trigger further down does not hold the body up.
        o.addComponent<SphereCollider>()->isTrigger = true;
        // If this trigger counted as support, the body would stop at y = 5 or higher instead of
        // 1.5.
        o.getComponent<SphereCollider>()->center = {0, -5, 0};
    }
    w.run(3.0, 0.02);
    EXPECT_NEAR(o.position().y, tc.expectedY, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Resting,
                         testing::Values(RestCase{"SphereOnRaisedGround", 1.5f, true, 1.75f},
                                         RestCase{"ChildBoxOnGround", 0, false, 1.5f}),
                         [](const testing::TestParamInfo<RestCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique within the suite.
                             return std::string(info.param.name);
                         });

// With no collider there is no bottom to measure, so the origin itself stops at the ground, and x
// stays where it was.
TEST(Bodies, BodyWithoutCollidersRestsOnItsOrigin) {
    World w;
    Object& o = w.createObject("loose");
    o.localPosition = {1, 2, 3};
    o.addComponent<Rigidbody>();
    w.run(2.0, 0.02);
    EXPECT_NEAR(o.position().y, 0, 1e-4f);
    EXPECT_NEAR(o.position().x, 1, 1e-6f);
}

TEST(Bodies, KinematicBodiesAreMovedByCodeOnly) {
    World w;
    Object& o = boxBody(w, {0, 5, 0});
    auto* body = o.getComponent<Rigidbody>();
    body->isKinematic = true;
    // Were this velocity integrated, the body would be at x = 3 after the one-second run.
    body->velocity = {3, 0, 0};
    w.run(1.0, 0.02);
    EXPECT_EQ(o.position(), (Vec3{0, 5, 0}));
    o.localPosition = {2, 7, 0};
    w.run(0.5, 0.02);
    EXPECT_EQ(o.position(), (Vec3{2, 7, 0}));
    // Made dynamic again it falls.
    body->isKinematic = false;
    // Clears the sideways velocity set above, so the fall starts from rest.
    body->velocity = {};
    w.run(0.2, 0.02);
    EXPECT_LT(o.position().y, 7);
}

TEST(Bodies, WithoutGravityABodyKeepsItsVelocity) {
    World w;
    Object& o = boxBody(w, {0, 5, 0});
    auto* body = o.getComponent<Rigidbody>();
    body->useGravity = false;
    body->velocity = {1, 0, 0};
    w.run(1.0, 0.02);
    // 50 steps of 0.02 m add up to 1 m; the tolerance covers rounding in that sum, while y is
    // never changed and must match exactly.
    EXPECT_NEAR(o.position().x, 1, 1e-4f);
    EXPECT_EQ(o.position().y, 5);
}

TEST(Bodies, NestedBodyMovesInWorldSpace) {
    World w;
    Object& parent = w.createObject("parent");
    parent.localPosition = {0, 4, 0};
    parent.localScale = {2, 2, 2};
    // World down is the child's local -x here, and the parent's scale halves local distances: the
    // 3.5 m fall is 1.75 local units. Applying the motion to local y instead would show up as
    // drift in world x.
    parent.setEulerAngles({0, 0, 90});  // the child's local y points along world -x
    Object& child = w.createObject("child", &parent);
    child.addComponent<SphereCollider>()->radius = 0.25f;  // 0.5 m in the world
    child.addComponent<Rigidbody>();
    w.run(3.0, 0.02);
    EXPECT_NEAR(child.position().y, 0.5f, 1e-4f);
    EXPECT_NEAR(child.position().x, 0, 1e-4f);
}

struct JointCase {
    const char* name;
    bool hinge;
};

void PrintTo(const JointCase& c, std::ostream* os) {
    *os << c.name;
}

class Joints : public testing::TestWithParam<JointCase> {};

TEST_P(Joints, HoldTheBodyUntilDestroyed) {
    World w;
    Object& o = boxBody(w, {0, 3, 0});
    // The casts give both arms of the conditional one type; pointers to two sibling classes have
    // no common type of their own.
    Joint* joint = GetParam().hinge ? static_cast<Joint*>(o.addComponent<HingeJoint>())
                                    : static_cast<Joint*>(o.addComponent<FixedJoint>());
    auto* body = o.getComponent<Rigidbody>();
    EXPECT_EQ(joint->body(), body);
    // A downward push on top of gravity: the joint has to cancel both, leaving the height exactly
    // unchanged and the velocity zero.
    body->velocity = {0, -5, 0};
    w.run(1.0, 0.02);
    EXPECT_EQ(o.position().y, 3);
    EXPECT_TRUE(body->isHeldByJoint());
    EXPECT_EQ(body->velocity, Vec3::zero());
    w.destroy(*joint);
    w.run(0.1, 0.02);
    EXPECT_FALSE(body->isHeldByJoint());
    EXPECT_LT(o.position().y, 3);
    w.run(2.0, 0.02);
    EXPECT_NEAR(o.position().y, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Joints,
                         testing::Values(JointCase{"Fixed", false}, JointCase{"Hinge", true}),
                         [](const testing::TestParamInfo<JointCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Bodies, TheLastOfSeveralJointsReleasesTheBody) {
    World w;
    Object& o = boxBody(w, {0, 3, 0});
    auto* a = o.addComponent<HingeJoint>();
    auto* b = o.addComponent<HingeJoint>();
    // One joint is still attached, so the body must stay put. A hold that ended with the first
    // joint removed would let it fall in this run.
    w.destroy(*a);
    w.run(0.5, 0.02);
    EXPECT_EQ(o.position().y, 3);
    w.destroy(*b);
    w.run(0.5, 0.02);
    EXPECT_LT(o.position().y, 3);
}

namespace {

/// Makes everything within a radius fall, as the level's falling-floor helper does: each
/// physics step it gives the objects found a body and turns their collider off.
class Dropper : public Component {
  public:
    Vec3 at;
    float radius = 2;
    void FixedUpdate() override {
        Physics& p = world().system<Physics>();
        // The loop below walks this result list, not the physics world's own collider list, which
        // changes as bodies are added and colliders turned off.
        p.overlapSphere(at, radius, Physics::kAllLayers, found_);
        for (Collider* c : found_) {
            // A collider that already belongs to a body, its own or a parent's, gets no second
            // one.
            if (!c->attachedRigidbody()) c->object().addComponent<Rigidbody>();
            // Once off, the collider is no longer found by the next step's query, and it no longer
            // supports the tile, which therefore comes to rest with its origin at y = 0, not 0.5.
            c->setEnabled(false);
        }
    }

  private:
    std::vector<Collider*> found_;
};

}  // namespace

TEST(Bodies, OverlapThenAddBodiesMakesObjectsFall) {
    World w;
    std::vector<Object*> tiles;
    for (int i = 0; i < 5; ++i) {
        Object& t = w.createObject("tile");
        t.localPosition = {static_cast<float>(i) * 1.5f, 2, 0};
        t.addComponent<BoxCollider>();
        tiles.push_back(&t);
    }
    w.createObject("dropper").addComponent<Dropper>()->at = {0, 2, 0};
    w.run(2.0, 0.02);
    // Within 2 m of the origin: tiles at x = 0 and 1.5 (and 3.0 reaches to 2.5, so not).
    EXPECT_NEAR(tiles[0]->position().y, 0, 1e-4f);
    EXPECT_NEAR(tiles[1]->position().y, 0, 1e-4f);
    EXPECT_EQ(tiles[2]->position().y, 2);
    // Two of the five tiles had their colliders turned off, leaving three, and those same two are
    // the only bodies.
    EXPECT_EQ(w.system<Physics>().colliderCount(), 3u);
    EXPECT_EQ(w.system<Physics>().bodyCount(), 2u);
}

}  // namespace physicstest
