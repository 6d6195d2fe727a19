/*
 * Checks the overlap and raycast functions against tables of cases worked out by hand. Each row
 * describes its colliders as plain data; make() turns a row into a real component on an object in
 * a fresh World, and worldShape() yields the world-space shape that the functions under test
 * receive. No physics step runs here, so a failure points at the shape conversion or the geometry,
 * not at contact tracking. Two parameterized suites, one for overlaps and one for rays, carry most
 * cases, and a separate test covers a collider under a turned and scaled parent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;

namespace {

/// A collider described as data, placed on its own object (optionally under a parent).
struct ShapeCase {
    char kind;  // 'b' box, 's' sphere, 'c' capsule
    Vec3 pos;
    Vec3 euler{};
    Vec3 size{1, 1, 1};  // box size
    float radius = 0.5f;
    // Measured tip to tip, round ends included: with radius 0.5 and height 2 the tips lie at y =
    // -1 and 1, which is why a ray starting at y = 5 hits after 4.
    float height = 2.0f;
    // Index of the local axis the capsule runs along: 0 is x and 1 is y, so the same sphere at x =
    // 1.4 touches a capsule with 0 and misses one with 1.
    int direction = 1;
    Vec3 scale{1, 1, 1};
};

ShapeCase box(Vec3 pos, Vec3 size, Vec3 euler = {}) {
    return {'b', pos, euler, size};
}
// Scale is a parameter here because a sphere cannot follow an uneven scale; the last overlap row
// checks which axis decides its radius.
ShapeCase sphere(Vec3 pos, float r, Vec3 scale = {1, 1, 1}) {
    ShapeCase s{'s', pos};
    s.radius = r;
    s.scale = scale;
    return s;
}
ShapeCase capsule(Vec3 pos, float r, float h, int dir = 1, Vec3 euler = {}) {
    ShapeCase s{'c', pos, euler};
    s.radius = r;
    s.height = h;
    s.direction = dir;
    return s;
}

// Every call creates a new object, so two shapes made in one test never share an owner. The world
// owns the returned collider, and the reference must not outlive it.
Collider& make(World& w, const ShapeCase& s, Object* parent = nullptr) {
    Object& o = w.createObject("o", parent);
    // Position, rotation and scale are local, so with a parent the case's numbers are relative to
    // that parent.
    o.localPosition = s.pos;
    o.localRotation = Quat::euler(s.euler);
    o.localScale = s.scale;
    switch (s.kind) {
        case 'b': {
            auto* c = o.addComponent<BoxCollider>();
            c->size = s.size;
            return *c;
        }
        case 's': {
            auto* c = o.addComponent<SphereCollider>();
            c->radius = s.radius;
            return *c;
        }
        // Capsules take the default branch so that every path returns a collider; a new kind needs
        // its own case above, or it would silently become a capsule.
        default: {
            auto* c = o.addComponent<CapsuleCollider>();
            c->radius = s.radius;
            c->height = s.height;
            c->direction = s.direction;
            return *c;
        }
    }
}

struct OverlapCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits or underscores.
    const char* name;
    ShapeCase a, b;
    bool expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures, instead of dumping the bytes of the struct.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeOverlap : public testing::TestWithParam<OverlapCase> {};

// Asks in both argument orders, because a pair of different kinds, such as box and sphere, must
// give the same answer whichever comes first.
TEST_P(ShapeOverlap, MatchesTheGeometry) {
    const OverlapCase& tc = GetParam();
    World w;
    Shape a = make(w, tc.a).worldShape();
    Shape b = make(w, tc.b).worldShape();
    EXPECT_EQ(overlap(a, b), tc.expected);
    EXPECT_EQ(overlap(b, a), tc.expected) << "the test is symmetric";
}

// Half extents are 1, so an unturned box at the origin has its faces at -1 and 1 on each axis, and
// a sphere of radius 0.5 reaches a face when its centre is nearer than 1.5.
const Vec3 kBox2{2, 2, 2};

// Rows mostly come in pairs just inside and just outside the limit. Ridge to ridge, the crossed
// boxes meet at 2 * sqrt(2) = 2.828, so 2.8 touches and 2.86 does not. The face-to-face boxes are
// 1.4 * sqrt(2) = 1.98 apart, under the limit of 2, while 1.5 gives 2.12. A capsule shorter than
// twice its radius still counts as a full sphere: 0.5 + 0.5 exceeds 0.9. The scaled sphere has
// radius 0.5 * 2 = 1, so it reaches 1.4.
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeOverlap,
    testing::Values(
        OverlapCase{"SpheresApart", sphere({}, 0.5f), sphere({1.01f, 0, 0}, 0.5f), false},
        OverlapCase{"SpheresTouching", sphere({}, 0.5f), sphere({0.99f, 0, 0}, 0.5f), true},
        OverlapCase{"SphereAtBoxFace", box({}, kBox2), sphere({1.4f, 0, 0}, 0.5f), true},
        OverlapCase{"SphereOffBoxFace", box({}, kBox2), sphere({1.6f, 0, 0}, 0.5f), false},
        OverlapCase{"SphereInsideBox", box({}, kBox2), sphere({0.1f, 0, 0}, 0.1f), true},
        // Turned 45 degrees about y, the box's corner reaches x = 1.414.
        OverlapCase{"SphereAtTurnedBoxCorner", box({}, kBox2, {0, 45, 0}),
                    sphere({1.55f, 0, 0}, 0.2f), true},
        OverlapCase{"SphereNearUnturnedBox", box({}, kBox2), sphere({1.55f, 0, 0}, 0.2f), false},
        // Inside the turned box's bounds but 0.7 m off its face.
        OverlapCase{"SphereInTurnedBoxBoundsOnly", box({}, kBox2, {0, 45, 0}),
                    sphere({1.2f, 0, 1.2f}, 0.3f), false},
        OverlapCase{"BoxCornerIntoBox", box({}, kBox2), box({2.3f, 0, 0}, kBox2, {0, 45, 0}), true},
        OverlapCase{"BoxCornerShortOfBox", box({}, kBox2), box({2.5f, 0, 0}, kBox2, {0, 45, 0}),
                    false},
        OverlapCase{"TurnedBoxesFaceToFace", box({}, kBox2, {0, 45, 0}),
                    box({1.4f, 0, 1.4f}, kBox2, {0, 45, 0}), true},
        OverlapCase{"TurnedBoxesFaceGap", box({}, kBox2, {0, 45, 0}),
                    box({1.5f, 0, 1.5f}, kBox2, {0, 45, 0}), false},
        // Two diamonds whose ridges cross: only an edge-edge axis separates them.
        OverlapCase{"CrossedRidgesTouch", box({}, kBox2, {0, 0, 45}),
                    box({0, 2.8f, 0}, kBox2, {45, 0, 0}), true},
        OverlapCase{"CrossedRidgesApart", box({}, kBox2, {0, 0, 45}),
                    box({0, 2.86f, 0}, kBox2, {45, 0, 0}), false},
        OverlapCase{"SphereAboveCapsuleEnd", capsule({}, 0.5f, 2), sphere({0, 1.9f, 0}, 0.5f),
                    false},
        OverlapCase{"SphereOnCapsuleEnd", capsule({}, 0.5f, 2), sphere({0, 1.45f, 0}, 0.5f), true},
        OverlapCase{"SphereAtCapsuleSide", capsule({}, 0.5f, 2), sphere({0.9f, 0, 0}, 0.5f), true},
        OverlapCase{"SphereOffCapsuleSide", capsule({}, 0.5f, 2), sphere({1.1f, 0, 0}, 0.5f),
                    false},
        OverlapCase{"SphereAtXCapsuleEnd", capsule({}, 0.5f, 2, 0), sphere({1.4f, 0, 0}, 0.5f),
                    true},
        OverlapCase{"SphereBesideYCapsule", capsule({}, 0.5f, 2, 1), sphere({1.4f, 0, 0}, 0.5f),
                    false},
        OverlapCase{"CrossedCapsulesNear", capsule({}, 0.5f, 2), capsule({0.9f, 0, 0}, 0.5f, 2, 2),
                    true},
        OverlapCase{"CrossedCapsulesApart", capsule({}, 0.5f, 2), capsule({1.1f, 0, 0}, 0.5f, 2, 2),
                    false},
        OverlapCase{"CapsuleAtBoxSide", box({}, kBox2), capsule({1.4f, 0, 0}, 0.5f, 3), true},
        OverlapCase{"CapsuleOffBoxSide", box({}, kBox2), capsule({1.6f, 0, 0}, 0.5f, 3), false},
        OverlapCase{"CapsuleLyingOnBox", box({}, kBox2), capsule({0, 1.45f, 0}, 0.5f, 4, 0), true},
        OverlapCase{"CapsuleLyingAboveBox", box({}, kBox2), capsule({0, 1.55f, 0}, 0.5f, 4, 0),
                    false},
        // A capsule across the box's corner edge (the line x + y = c): it reaches the edge
        // when (c - 2) / sqrt(2) < 0.5.
        OverlapCase{"DiagonalCapsuleAtBoxEdge", box({}, kBox2),
                    capsule({1.3f, 1.3f, 0}, 0.5f, 4, 1, {0, 0, 45}), true},
        OverlapCase{"DiagonalCapsuleOffBoxEdge", box({}, kBox2),
                    capsule({1.4f, 1.4f, 0}, 0.5f, 4, 1, {0, 0, 45}), false},
        OverlapCase{"ShortCapsuleIsASphere", capsule({}, 0.5f, 0.2f), sphere({0, 0.9f, 0}, 0.5f),
                    true},
        OverlapCase{"ScaledSphereGrowsWithLargestAxis", sphere({}, 0.5f, {2, 1, 1}),
                    sphere({1.4f, 0, 0}, 0.5f), true}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

}  // namespace

// Shares only its name with the fixture above: the parameterized cases run under
// Table/ShapeOverlap, so a plain TEST can use the same suite name.
TEST(ShapeOverlap, ChildFollowsParentRotationAndScale) {
    World w;
    Object& parent = w.createObject("parent");
    parent.localScale = {2, 2, 2};
    parent.setEulerAngles({0, 90, 0});
    Collider& child = make(w, box({1, 0, 0}, {1, 1, 1}), &parent);
    // Local x turns to world -z, and the 1 m box becomes 2 m centred at (0, 0, -2).
    Shape s = child.worldShape();
    // The local offset of 1 is doubled by the parent's scale and then turned, giving z = -2; the
    // half extent of 0.5 doubles to 1.
    EXPECT_NEAR(s.center.z, -2.0f, 1e-5f);
    EXPECT_NEAR(s.half.x, 1.0f, 1e-5f);
    // The child's far face is at z = -2 - 1 = -3. A sphere of radius 0.2 at -3.1 is 0.1 off that
    // face and touches; at -3.3 the gap is 0.3 and it does not.
    Collider& near = make(w, sphere({0, 0, -3.1f}, 0.2f));
    Collider& far = make(w, sphere({0, 0, -3.3f}, 0.2f));
    EXPECT_TRUE(overlap(s, near.worldShape()));
    EXPECT_FALSE(overlap(s, far.worldShape()));
}

namespace {

// The distance and normal are compared only when a hit is expected, so rows that miss fill them
// with zeros.
struct RayCase {
    const char* name;
    ShapeCase shape;
    Vec3 origin, dir;
    float maxDistance;
    bool hit;
    float distance;
    Vec3 normal;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapeRaycast : public testing::TestWithParam<RayCase> {};

// Directions in the table need not be unit length; they are normalized before the call, so the
// reported distance is in metres along the ray.
TEST_P(ShapeRaycast, FindsTheEntryPoint) {
    const RayCase& tc = GetParam();
    World w;
    Shape s = make(w, tc.shape).worldShape();
    // No expected distance is negative, so a hit that fails to write its result is caught.
    float t = -1;
    Vec3 n;
    ASSERT_EQ(raycast(s, tc.origin, tc.dir.normalized(), tc.maxDistance, t, n), tc.hit);
    if (!tc.hit) return;
    EXPECT_NEAR(t, tc.distance, 1e-4f);
    EXPECT_NEAR(n.x, tc.normal.x, 1e-4f);
    EXPECT_NEAR(n.y, tc.normal.y, 1e-4f);
    EXPECT_NEAR(n.z, tc.normal.z, 1e-4f);
}

const float kInf = std::numeric_limits<float>::infinity();
// Each nonzero component of a unit vector lying diagonally in the xz plane, about 0.7071.
const float kHalfRoot2 = std::sqrt(0.5f);

// A ray that starts inside a shape counts as a miss, and so does a shape behind the origin or
// beyond the maximum distance: the box face is 4 away, so 3.9 falls short. For the rounded capsule
// end, the cap's centre is at y = 0.5 and the ray passes 0.3 above it, so it enters at x =
// -sqrt(0.25 - 0.09) = -0.4. That gives the distance 3 - 0.4 and the normal (-0.4, 0.3) / 0.5 =
// (-0.8, 0.6).
INSTANTIATE_TEST_SUITE_P(
    Table, ShapeRaycast,
    testing::Values(
        RayCase{"BoxFace", box({}, kBox2), {-5, 0, 0}, {1, 0, 0}, kInf, true, 4, {-1, 0, 0}},
        RayCase{"BoxTop", box({}, kBox2), {0.5f, 5, 0.5f}, {0, -1, 0}, kInf, true, 4, {0, 1, 0}},
        RayCase{"TurnedBoxFace",
                box({}, kBox2, {0, 45, 0}),
                {-5, 0, -5},
                {1, 0, 1},
                kInf,
                true,
                5 * std::sqrt(2.0f) - 1,
                {-kHalfRoot2, 0, -kHalfRoot2}},
        RayCase{"BoxTooFar", box({}, kBox2), {-5, 0, 0}, {1, 0, 0}, 3.9f, false, 0, {}},
        RayCase{"BoxMissed", box({}, kBox2), {-5, 1.1f, 0}, {1, 0, 0}, kInf, false, 0, {}},
        RayCase{"FromInsideBox", box({}, kBox2), {0, 0, 0}, {1, 0, 0}, kInf, false, 0, {}},
        RayCase{"BoxBehind", box({}, kBox2), {5, 0, 0}, {1, 0, 0}, kInf, false, 0, {}},
        RayCase{"Sphere", sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, kInf, true, 4, {0, 0, -1}},
        RayCase{"SphereGrazed", sphere({0, 0, 5}, 1), {0, 1.01f, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{"FromInsideSphere", sphere({}, 1), {0, 0, 0}, {0, 0, 1}, kInf, false, 0, {}},
        RayCase{
            "CapsuleEnd", capsule({}, 0.5f, 2), {0, 5, 0}, {0, -1, 0}, kInf, true, 4, {0, 1, 0}},
        RayCase{"CapsuleSide",
                capsule({}, 0.5f, 2),
                {-3, 0.2f, 0},
                {1, 0, 0},
                kInf,
                true,
                2.5f,
                {-1, 0, 0}},
        RayCase{"CapsuleRoundEnd",
                capsule({}, 0.5f, 2),
                {-3, 0.5f + 0.3f, 0},
                {1, 0, 0},
                kInf,
                true,
                3 - 0.4f,
                {-0.8f, 0.6f, 0}},
        RayCase{"CapsuleMissedAboveEnd",
                capsule({}, 0.5f, 2),
                {-3, 1.05f, 0},
                {1, 0, 0},
                kInf,
                false,
                0,
                {}},
        RayCase{"FromInsideCapsule",
                capsule({}, 0.5f, 2),
                {0, 0.7f, 0},
                {1, 0, 0},
                kInf,
                false,
                0,
                {}}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace physicstest
