// Transforms: local and world placement through parents, re-parenting, Euler angles and
// look rotations. Angles in degrees; the frame is left-handed, y up, z forward.
#include <gtest/gtest.h>

#include "engine/core/World.h"

using bh::Quat;
using bh::Vec3;

namespace {

::testing::AssertionResult near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    // eps bounds the distance between the points, not each coordinate. A NaN distance compares
    // false and so ends up as a failure.
    if (bh::distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

::testing::AssertionResult sameRotation(Quat a, Quat b, float degrees = 0.01f) {
    // Compares the turn between the two rotations instead of their components, so the tolerance
    // reads in degrees.
    float d = bh::angle(a, b);
    if (d <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << d << " degrees apart";
}

/// Difference of two angles in degrees, folded into [0, 180].
float angleGap(float a, float b) {
    // Angles either side of the wrap count as close: 359 and 1 differ by 358, which folds to 2.
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180 ? 360 - d : d;
}

}  // namespace

TEST(Transform, WorldValuesComposeThroughParents) {
    bh::World w;
    auto& p = w.createObject("p");
    p.localPosition = {1, 2, 3};
    p.localRotation = Quat::euler({0, 90, 0});
    p.localScale = {2, 2, 2};
    auto& c = w.createObject("c", &p);
    c.localPosition = {1, 0, 0};
    c.localRotation = Quat::euler({0, 90, 0});
    c.localScale = {1, 3, 1};
    auto& g = w.createObject("g", &c);
    g.localPosition = {0, 0, 1};

    // A quarter turn about y takes +x to -z; the parent's scale doubles the offset.
    EXPECT_TRUE(near(c.position(), {1, 2, 1}));
    // Yaws about the same axis add up: 90 from the parent and 90 of its own.
    EXPECT_TRUE(sameRotation(c.rotation(), Quat::euler({0, 180, 0})));
    // Scales multiply axis by axis, so y becomes 2 * 3 = 6 while x and z stay at 2.
    EXPECT_TRUE(near(c.lossyScale(), {2, 6, 2}));
    EXPECT_TRUE(near(c.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(c.right(), {-1, 0, 0}));
    // The grandchild's +z offset, turned half a turn and doubled: (1, 2, 1) + (0, 0, -2).
    EXPECT_TRUE(near(g.position(), {1, 2, -1}));
    // The grandchild's local position, mapped through its parent, must land where position() puts
    // it; this ties the two methods to one composition.
    EXPECT_TRUE(near(c.transformPoint({0, 0, 1}), g.position()));
}

TEST(Transform, SettingWorldValuesUnderAParentReadsBack) {
    bh::World w;
    auto& p = w.createObject("p");
    p.localPosition = {5, 0, -2};
    p.localRotation = Quat::euler({10, 40, 25});
    // An uneven scale under a tilted parent makes the order matter: the inverse has to take off
    // the translation, then the rotation, then the scale.
    p.localScale = {2, 0.5f, 1.5f};
    auto& c = w.createObject("c", &p);

    const Vec3 target{-3, 4, 7};
    c.setPosition(target);
    EXPECT_TRUE(near(c.position(), target));
    // Checks the stored local value as well as the getter, in both directions through the parent,
    // so a setter and getter that share a mistake do not pass together.
    EXPECT_TRUE(near(p.transformPoint(c.localPosition), target));
    EXPECT_TRUE(near(p.inverseTransformPoint(target), c.localPosition));

    const Quat q = Quat::euler({-20, 130, 5});
    c.setRotation(q);
    EXPECT_TRUE(sameRotation(c.rotation(), q));
    // The Euler setter takes world angles: the parent is still tilted by (10, 40, 25), yet (0, 90,
    // 0) must read back.
    c.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(near(c.eulerAngles(), {0, 90, 0}, 1e-3f));
}

TEST(Transform, InverseTransformVectorIgnoresTheTranslations) {
    bh::World w;
    auto& g = w.createObject("g");
    g.localPosition = {7, -1, 3};
    g.localRotation = Quat::euler({0, 90, 0});
    g.localScale = {2, 2, 2};
    auto& p = w.createObject("p", &g);
    p.localPosition = {-4, 2, 9};
    p.localRotation = Quat::euler({30, -15, 60});
    p.localScale = {1, 0.5f, 4};

    // A displacement maps like the difference of two points, wherever the chain sits.
    const Vec3 from{1, 2, 3}, d{0.5f, -2, 1};
    EXPECT_TRUE(near(p.inverseTransformVector(d),
                     p.inverseTransformPoint(from + d) - p.inverseTransformPoint(from)));
    // Moving both ancestors far away changes the two inverse points but not their difference, so
    // the vector's result must stay the same.
    g.localPosition = {100, 200, 300};
    p.localPosition = {-50, 0, 5};
    EXPECT_TRUE(near(p.inverseTransformVector(d),
                     p.inverseTransformPoint(from + d) - p.inverseTransformPoint(from)));
    // Back to world space through the rotations and scales alone.
    EXPECT_TRUE(near(p.transformPoint(p.inverseTransformVector(d)) - p.transformPoint({}), d));
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
    bh::World w;
    auto& p = w.createObject("p");
    p.localPosition = {10, 0, 0};
    p.localRotation = Quat::euler({0, 90, 0});
    p.localScale = {2, 2, 2};

    auto& a = w.createObject("a");
    a.localPosition = {1, 2, 3};
    a.localRotation = Quat::euler({0, 30, 0});
    a.localScale = {4, 4, 4};
    // Keeping the world placement is the default, so the local values must be recomputed against
    // p.
    a.setParent(&p);  // world placement stays
    EXPECT_EQ(a.parent(), &p);
    EXPECT_TRUE(near(a.position(), {1, 2, 3}));
    EXPECT_TRUE(sameRotation(a.rotation(), Quat::euler({0, 30, 0})));
    EXPECT_TRUE(near(a.lossyScale(), {4, 4, 4}));
    // The world scale of 4 under a parent scaled by 2 leaves a local scale of 2.
    EXPECT_TRUE(near(a.localScale, {2, 2, 2}));

    auto& b = w.createObject("b");
    b.localPosition = {1, 0, 0};
    b.setParent(&p, false);  // local values stay
    EXPECT_TRUE(near(b.localPosition, {1, 0, 0}));
    // The local offset (1, 0, 0) is doubled and turned to (0, 0, -2), then added to the parent's
    // (10, 0, 0).
    EXPECT_TRUE(near(b.position(), {10, 0, -2}));

    b.setParent(nullptr);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_TRUE(near(b.position(), {10, 0, -2}));
    // Object a now sits under p and no longer counts among the roots, so p has index 0 and b
    // follows it.
    EXPECT_EQ(b.siblingIndex(), 1) << "a root again, after p";
}

TEST(Transform, SetParentRefusesCycles) {
    bh::World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    // Both calls would close a loop, one through a child and one through the object itself, and
    // walking up the parents would never end. They are refused without changing either link.
    p.setParent(&c);
    p.setParent(&p);
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_EQ(c.parent(), &p);
    EXPECT_TRUE(c.isChildOf(p));
    EXPECT_FALSE(p.isChildOf(c));
}

TEST(Transform, SetParentMovesTheSubtreeToTheParentsScene) {
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& home = w.createObject("home", nullptr, &level);
    auto& box = w.createObject("box", nullptr, &w.persistentScene());
    auto& lid = w.createObject("lid", &box);
    // Only box is re-parented, yet lid has to change scene with it: a subtree may not be split
    // between scenes. The path, which starts with the scene's name, shows the move as well.
    box.setParent(&home);
    EXPECT_EQ(box.scene(), &level);
    EXPECT_EQ(lid.scene(), &level);
    EXPECT_EQ(w.pathOf(lid), "Level_01/home/box/lid");
}

TEST(Transform, EulerAxesAndOrder) {
    // Yaw turns forward to the right, pitch tips it down, roll lifts right to up.
    EXPECT_TRUE(near(Quat::euler({0, 90, 0}) * Vec3::forward(), {1, 0, 0}));
    EXPECT_TRUE(near(Quat::euler({90, 0, 0}) * Vec3::forward(), {0, -1, 0}));
    EXPECT_TRUE(near(Quat::euler({0, 0, 90}) * Vec3::right(), {0, 1, 0}));
    // Applied z, then x, then y.
    EXPECT_TRUE(sameRotation(Quat::euler({30, 40, 50}), Quat::angleAxis(40, Vec3::up()) *
                                                            Quat::angleAxis(30, {1, 0, 0}) *
                                                            Quat::angleAxis(50, {0, 0, 1})));
}

TEST(Transform, EulerRoundTrips) {
    struct Case {
        Vec3 in;
        Vec3 out;  // what eulerAngles reads back: each in [0, 360)
    };
    // Negative angles come back with 360 added, as -30 does as 330, and whole turns vanish, as 720
    // does. A pitch of 120 reads as 180 - 120 = 60, with yaw and roll each shifted by 180.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, -90, -15}, {330, 270, 345}},
        {{45, 180, 90}, {45, 180, 90}},
        {{89, 10, 20}, {89, 10, 20}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{0, 720, 0}, {0, 0, 0}},
        // Past 90 degrees of pitch the same rotation reads back as another triple.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        Vec3 e = Quat::euler(c.in).eulerAngles();
        // Compared around the circle, since rounding can turn an expected 0 into a value just
        // under 360.
        EXPECT_LE(angleGap(e.x, c.out.x), 0.01f) << e.x;
        EXPECT_LE(angleGap(e.y, c.out.y), 0.01f) << e.y;
        EXPECT_LE(angleGap(e.z, c.out.z), 0.01f) << e.z;
        // The range is half open: an angle that rounds up to exactly 360 must be read as 0.
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // Whatever triple comes back, building a rotation from it must give the original one.
        EXPECT_TRUE(sameRotation(Quat::euler(e), Quat::euler(c.in)));
    }
}

TEST(Transform, EulerAtStraightUpOrDownKeepsTheRotation) {
    // Pitch of +-90: yaw and roll turn about the same axis, so only the rotation must survive.
    const Vec3 locked[] = {{90, 0, 0}, {90, 30, 0}, {90, 30, 40}, {-90, 10, 70}, {270, 200, 5}};
    for (Vec3 in : locked) {
        SCOPED_TRACE(::testing::Message() << in.x << ", " << in.y << ", " << in.z);
        Vec3 e = Quat::euler(in).eulerAngles();
        // Looser than elsewhere because the sine of the pitch is nearly flat here: a tenth of a
        // degree from 90 changes it by about 1.5e-6, so float rounding shows up as a visible
        // angle.
        EXPECT_TRUE(sameRotation(Quat::euler(e), Quat::euler(in), 0.1f));
        // Pitch alone is still well defined: straight down reads as 90, and straight up, entered
        // as -90 or 270, as 270.
        EXPECT_TRUE(angleGap(e.x, 90) < 0.1f || angleGap(e.x, 270) < 0.1f) << e.x;
    }
}

TEST(Transform, LookRotationTurnsForwardOntoTheDirection) {
    // The directions have various lengths, down to 0.001, so normalising is part of what is
    // tested. They include straight up and down, where world up gives no sideways axis.
    const Vec3 dirs[] = {{0, 0, 1}, {1, 0, 0},  {0, 0, -1},    {-1, 0, 0},
                         {1, 1, 1}, {0, -2, 5}, {3, 0, -4},    {0.1f, 9, 0},
                         {0, 1, 0}, {0, -1, 0}, {0, 0, 0.001f}};
    for (Vec3 d : dirs) {
        SCOPED_TRACE(::testing::Message() << d.x << ", " << d.y << ", " << d.z);
        Quat q = Quat::lookRotation(d);
        EXPECT_TRUE(near(q * Vec3::forward(), d.normalized()));
        Vec3 up = q * Vec3::up();
        EXPECT_NEAR(up.length(), 1.0f, 1e-4f);
        EXPECT_NEAR(bh::dot(up, q * Vec3::forward()), 0.0f, 1e-4f);
        // Up stays as near world up as the direction allows.
        if (std::fabs(d.normalized().y) < 0.99f) {
            // Steep directions skip these two checks: (0.1, 9, 0) has a normalised y of about
            // 0.9999, and for exact verticals up lies level, so up.y is about 0.
            EXPECT_GT(up.y, 0.0f);
            EXPECT_NEAR(bh::dot(q * Vec3::right(), Vec3::up()), 0.0f, 1e-4f) << "no roll";
        }
    }
    // Straight up or down is a pure pitch, as from any other forward-ish start.
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, 1, 0}), Quat::euler({-90, 0, 0})));
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, -1, 0}), Quat::euler({90, 0, 0})));
    // A zero direction has nothing to face and gives the identity instead of NaN.
    EXPECT_TRUE(sameRotation(Quat::lookRotation({0, 0, 0}), Quat::identity()));
    EXPECT_TRUE(sameRotation(Quat::lookRotation({1, 0, 0}), Quat::euler({0, 90, 0})));
    // The second argument replaces world up as the roll reference; here it lays the object on its
    // side while it still looks along +z.
    EXPECT_TRUE(near(Quat::lookRotation({0, 0, 1}, {1, 0, 0}) * Vec3::up(), {1, 0, 0}));
}

TEST(Transform, LookAtFacesTheTargetFromUnderARotatedParent) {
    bh::World w;
    auto& p = w.createObject("p");
    // With the parent turned, a look rotation stored directly as the local one would be 45 degrees
    // off, so lookAt has to convert from world space.
    p.localRotation = Quat::euler({0, 45, 0});
    p.localPosition = {2, 0, 2};
    auto& c = w.createObject("c", &p);
    c.localPosition = {0, 0, 1};
    const Vec3 target{-5, 1, 3};
    c.lookAt(target);
    EXPECT_TRUE(near(c.forward(), (target - c.position()).normalized()));
    const Quat before = c.rotation();
    // Unlike lookRotation, which answers a zero direction with the identity, lookAt must keep the
    // current rotation.
    c.lookAt(c.position());  // no direction: unchanged
    EXPECT_TRUE(sameRotation(c.rotation(), before));
}

TEST(Transform, ZeroScaleDoesNotPoisonInversePoints) {
    bh::World w;
    auto& p = w.createObject("p");
    p.localScale = {0, 1, 1};
    // Dividing by the zero x scale would give infinity or NaN. The flattened axis reads 0 instead,
    // and the other two are recovered as usual.
    Vec3 local = p.inverseTransformPoint({3, 4, 5});
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    EXPECT_TRUE(near(local, {0, 4, 5}));
}
