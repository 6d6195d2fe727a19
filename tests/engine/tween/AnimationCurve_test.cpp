#include <gtest/gtest.h>

#include <limits>

#include "engine/tween/AnimationCurve.h"

namespace {

using bh::AnimationCurve;
using bh::Keyframe;

TEST(AnimationCurve, FlatTangentsGiveTheSmoothStep) {
    const AnimationCurve c({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(c.evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.evaluate(0.75f), 0.84375f);
}

TEST(AnimationCurve, TangentsAreSlopesPerUnitTime) {
    // Over a segment two time units long, slopes +1 leaving and -1 arriving make a hump of 0.5.
    const AnimationCurve hump({{0, 0, 0, 1}, {2, 0, -1, 0}});
    EXPECT_FLOAT_EQ(hump.evaluate(1), 0.5f);
    // Matching slopes on a straight line reproduce the line exactly.
    const AnimationCurve line = AnimationCurve::linear(1, 2, 3, 6);
    for (float t = 1; t <= 3; t += 0.25f) EXPECT_FLOAT_EQ(line.evaluate(t), 2 + 2 * (t - 1));
}

TEST(AnimationCurve, PassesThroughEveryKeyAndHoldsOutside) {
    const AnimationCurve c({{0, 1, 0, 3}, {0.5f, -2, 1, -1}, {2, 4, 0.5f, 0}});
    EXPECT_FLOAT_EQ(c.evaluate(0), 1);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), -2);
    EXPECT_FLOAT_EQ(c.evaluate(2), 4);
    EXPECT_FLOAT_EQ(c.evaluate(-10), 1);
    EXPECT_FLOAT_EQ(c.evaluate(10), 4);
    EXPECT_FLOAT_EQ(c.evaluate(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(AnimationCurve, EdgeShapes) {
    EXPECT_EQ(AnimationCurve().evaluate(0.3f), 0);
    EXPECT_EQ(AnimationCurve({{1, 7, 0, 0}}).evaluate(0.3f), 7);
    // An infinite tangent holds the left value until the next key (a step).
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_EQ(step.evaluate(0.99f), 1);
    EXPECT_EQ(step.evaluate(1), 5);
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
    AnimationCurve c({{1, 1, 0, 0}, {0, 0, 0, 0}});
    EXPECT_EQ(c.keys().front().time, 0);
    EXPECT_EQ(c.addKey({0.5f, 3, 0, 0}), 1);
    EXPECT_EQ(c.startTime(), 0);
    EXPECT_EQ(c.endTime(), 1);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 3);
}

}  // namespace
