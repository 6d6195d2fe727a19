/*
 * Steps small worlds by hand and checks the path a tween takes between its ends, not just where it
 * lands. Each test builds its own world, starts its tweens, and then reads the object or value
 * while ticking. Two ways of sampling are used: loops of fine ticks that run until the completion
 * callback raises a counter, to find peaks and count swings, and frame counts at 60 Hz that stop
 * at a fraction worked out by hand. Where the ease is not itself under test it is mostly linear,
 * so elapsed time over duration is directly the progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using namespace tweentest;
using bh::Object;
using bh::Vec3;

// Gives 1200 samples in a one-second tween, 20 for each 60 Hz frame, so the highest sample lies
// close to the true peak. The tolerances on peaks below depend on this step.
constexpr double kFine = 1.0 / 1200.0;  // small steps to sample a shape closely

TEST(TweenShapes, PunchReachesItsPunchSwingsBackByElasticityAndEndsAtItsStart) {
    const struct {
        int vibrato;
        // The rows cover no swing back (elasticity 0), a full one (1) and a partial one (0.2),
        // with few and many vibrations.
        float elasticity;
    } cases[] = {{1, 0}, {1, 1}, {2, 0.2f}, {10, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("vibrato " + std::to_string(c.vibrato) + " elasticity " +
                     std::to_string(c.elasticity));
        bh::World w;
        Object& o = w.createObject("o");
        o.localScale = {2, 2, 2};
        int done = 0;
        bh::tween::punchScale(o, {1, 1, 1}, 1, c.vibrato, c.elasticity)
            .ease(bh::Ease::Linear)
            .onComplete([&] { ++done; });
        // Both extremes start at zero offset, so a punch that does not swing back leaves lo at 0,
        // which is what elasticity 0 expects.
        float hi = 0, lo = 0;
        int crossings = 0;
        float prev = 0;
        // The completion callback is the sole way out of this loop. The tick that completes the
        // tween is still measured, so the final return to rest is counted as well.
        while (done == 0) {
            w.tick(kFine);
            const float off = o.localScale.x - 2;
            hi = std::max(hi, off);
            lo = std::min(lo, off);
            // Offsets up to 1e-4 count as being at rest, so rounding noise around zero does not
            // add swings.
            if (prev > 1e-4f && off <= 1e-4f) ++crossings;  // a swing out and back in
            prev = off;
            EXPECT_FLOAT_EQ(o.localScale.y, o.localScale.x);
        }
        EXPECT_NEAR(hi, 1, 0.01f);  // the first swing reaches the full punch
        // The first swing back reaches elasticity times the remaining reach (3/4 of the punch
        // after one half-swing of a single vibration, 1 - 1/(2 vibrato) in general).
        const float back = c.elasticity * (1 - 1.0f / (2 * c.vibrato));
        // For vibrato 2 and elasticity 0.2 the reach back is 0.2 * (1 - 1/4) = 0.15, so lo should
        // be near -0.15. For vibrato 10 and elasticity 1 it is 0.95.
        EXPECT_NEAR(lo, -back, 0.01f);
        EXPECT_EQ(crossings, c.vibrato);
        EXPECT_EQ(o.localScale, Vec3(2, 2, 2));
    }
}

TEST(TweenShapes, PunchPositionIsAlongTheWorldDirectionUnderARotatedParent) {
    bh::World w;
    Object& parent = w.createObject("parent");
    parent.localRotation = bh::Quat::euler({0, 0, 90});  // the parent's x axis points up
    Object& o = w.createObject("o", &parent);
    // World up is the parent's local x here. A punch applied as a local offset would move the
    // object along world -x instead and fail the check on the world position.
    bh::tween::punchPosition(o, {0, 0.25f, 0}, 1, 1, 0).ease(bh::Ease::Linear);
    frames(w, 15);  // a quarter of the way: the top of the first swing
    EXPECT_TRUE(near(o.position(), {0, 0.25f, 0}, 1e-3f));
    // These frames run 15 past the one-second end, so the exact comparison also shows that the
    // object stays at rest afterwards.
    frames(w, 60);
    EXPECT_EQ(o.localPosition, Vec3(0, 0, 0));
}

TEST(TweenShapes, JumpPassesItsHeightOncePerJumpAndLandsOnItsEnd) {
    for (int jumps : {1, 3}) {
        SCOPED_TRACE(std::to_string(jumps) + " jumps");
        bh::World w;
        Object& o = w.createObject("o");
        // All three coordinates differ from the start. The x part must not be zero, because
        // progress is found by dividing by it.
        const Vec3 end{4, 1, -2};
        int done = 0;
        bh::tween::jump(o, end, 2, jumps, 1).ease(bh::Ease::Linear).onComplete([&] { ++done; });
        float highest = 0, prev = 0;
        int landings = 0;
        while (done == 0) {
            w.tick(kFine);
            const Vec3 p = o.position();
            const float along = p.x / end.x;  // progress along the straight line
            EXPECT_NEAR(p.z, end.z * along, 1e-4f);
            // Takes out the rise of the straight line, which leaves the height of the arc. Halfway
            // along, the line is already at y 0.5, so a top of 2 there means a world y of 2.5.
            const float above = p.y - end.y * along;
            highest = std::max(highest, above);
            // Three jumps in 1200 ticks give 400 ticks a jump, so touchdown falls on a sample. A
            // step that straddled it might not see a height this low and would miss the landing.
            if (prev > 1e-3f && above <= 1e-3f) ++landings;
            prev = above;
        }
        EXPECT_NEAR(highest, 2, 1e-3f);
        EXPECT_EQ(landings, jumps);
        EXPECT_EQ(o.position(), end);
    }
}

TEST(TweenShapes, JumpWithAnEaseStillReachesItsHeight) {
    bh::World w;
    Object& o = w.createObject("o");
    int done = 0;
    bh::tween::jump(o, {0, 0, 5}, 10, 1, 0.5f).ease(bh::Ease::OutCubic).onComplete([&] { ++done; });
    float highest = 0;
    while (done == 0) {
        w.tick(kFine);
        // Start and end both have y 0, so y is the height itself and no baseline has to be
        // subtracted.
        highest = std::max(highest, o.position().y);
    }
    EXPECT_NEAR(highest, 10, 0.02f);
    EXPECT_EQ(o.position(), Vec3(0, 0, 5));
}

TEST(TweenShapes, EaseShapesTheProgress) {
    bh::World w;
    Object& o = w.createObject("o");
    bh::tween::localMove(o, {1, 0, 0}, 1).ease(bh::Ease::InQuad);
    frames(w, 30);
    // Half of the second has passed: InQuad gives 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(o.localPosition.x, 0.25f, 1e-4f);
    Object& d = w.createObject("default");
    bh::tween::localMove(d, {1, 0, 0}, 1);  // OutQuad unless told otherwise
    frames(w, 30);
    // This tween began 30 frames after the first, so it is also at its own half: OutQuad gives 1 -
    // 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(d.localPosition.x, 0.75f, 1e-4f);
}

TEST(TweenShapes, CurveEasesByItsValueOverItsKeyTimeRange) {
    bh::World w;
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    bh::tween::localMove(a, {1, 0, 0}, 1).curve(bh::AnimationCurve::easeInOut(0, 0, 1, 1));
    // Keys from 0 to 2 s still span the whole 1 s tween.
    bh::tween::localMove(b, {1, 0, 0}, 1).curve(bh::AnimationCurve::linear(0, 0, 2, 1));
    frames(w, 15);
    // At a quarter of the time the smooth curve gives 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 =
    // 0.15625.
    EXPECT_NEAR(a.localPosition.x, 0.15625f, 1e-4f);
    // A quarter of the tween maps to key time 0.5 of 2, where the line from 0 to 1 has the value
    // 0.25.
    EXPECT_NEAR(b.localPosition.x, 0.25f, 1e-4f);
    frames(w, 45);
    EXPECT_EQ(a.localPosition, Vec3(1, 0, 0));
}

TEST(TweenShapes, CurveThatOvershootsStillEndsOnTheEndValue) {
    bh::World w;
    Object& o = w.createObject("o");
    // The curve finishes at 1.5, so by itself it would leave the scale at 1 + 1.5 * (2 - 1) = 2.5.
    // Frame 59 shows the overshoot and frame 60 must write the plain end value.
    bh::tween::scaleTo(o, 2.0f, 1).curve(bh::AnimationCurve({{0, 0, 0, 0}, {1, 1.5f, 0, 0}}));
    frames(w, 59);
    EXPECT_GT(o.localScale.x, 2);
    frames(w, 1);
    EXPECT_EQ(o.localScale, Vec3(2, 2, 2));
}

TEST(TweenShapes, FastRotationTakesTheShortWayBeyond360KeepsTheTurns) {
    bh::World w;
    Object& fast = w.createObject("fast");
    Object& spin = w.createObject("spin");
    bh::tween::localRotate(fast, Vec3{0, 270, 0}, 1).ease(bh::Ease::Linear);
    bh::tween::localRotate(spin, Vec3{0, 720, 0}, 1, bh::RotateMode::FastBeyond360)
        .ease(bh::Ease::Linear);
    frames(w, 15);
    EXPECT_NEAR(fast.localEulerAngles().y, 360 - 22.5f, 1e-2f);  // -90 by the short way
    // A quarter of 720 degrees is 180. This is the check that tells two turns from no motion,
    // since 720 by the short way is no rotation at all, and halfway the angle of 360 reads as 0
    // again.
    EXPECT_NEAR(spin.localEulerAngles().y, 180, 1e-2f);
    frames(w, 15);
    EXPECT_NEAR(spin.localEulerAngles().y, 0, 1e-2f);
}

TEST(TweenShapes, ValueTweenReadsItsStartWhenItStarts) {
    bh::World w;
    float fill = 0;
    int sets = 0;
    bh::tween::to(
        w, [&] { return fill; },
        [&](float v) {
            fill = v;
            ++sets;
        },
        1, 0.5f)
        .delay(0.25f)
        .ease(bh::Ease::Linear);
    // Ten frames are about 0.17 s, still inside the delay of 0.25 s. The new fill is therefore in
    // place before the getter is read, and the setter must not have run yet.
    frames(w, 10);
    fill = 0.5f;
    EXPECT_EQ(sets, 0);
    frames(w, 20);  // 0.5 s: halfway from 0.5 to 1
    EXPECT_NEAR(fill, 0.75f, 1e-4f);
    // 45 frames in total make 0.75 s, which is the delay plus the duration.
    frames(w, 15);
    EXPECT_EQ(fill, 1);
}

}  // namespace
