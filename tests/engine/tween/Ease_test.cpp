/*
 * Pins the easing functions down from three sides: exact end points, known values at chosen times,
 * and the symmetry between the in and out forms; a last test covers the name lookup. Two tests
 * walk the enum as integers from 0 up to Ease::Count, so they need contiguous enumerators with
 * Count last, and they pick up a new ease by themselves. The other two use written-out lists,
 * where a new ease must be added by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using bh::Ease;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(bh::easeName(e)));
        // Both ends are compared exactly, without a tolerance, so that a finished tween rests on
        // its target and not a rounding error beside it.
        EXPECT_EQ(bh::evaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(bh::evaluateEase(e, 1.0f), 1.0f);
        // Outside [0, 1] the time is clamped.
        EXPECT_EQ(bh::evaluateEase(e, -0.5f), 0.0f);
        EXPECT_EQ(bh::evaluateEase(e, 1.5f), 1.0f);
        // NaN fails every ordered comparison, so a clamp can let it through; here it must count as
        // the start.
        EXPECT_EQ(bh::evaluateEase(e, NAN), 0.0f);
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad shows how the halves join: 2 * 0.25^2 = 0.125 at 0.25, and 1 - 2 * 0.25^2 = 0.875
    // at 0.75.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first landing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(bh::easeName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(bh::evaluateEase(c.ease, c.t), c.expected, 2e-5f);
    }
}

TEST(Ease, InAndOutMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {
        {Ease::InQuad, Ease::OutQuad},    {Ease::InCubic, Ease::OutCubic},
        {Ease::InSine, Ease::OutSine},    {Ease::InExpo, Ease::OutExpo},
        {Ease::InBack, Ease::OutBack},    {Ease::InElastic, Ease::OutElastic},
        {Ease::InBounce, Ease::OutBounce}};
    // Ten samples from 0.05 to 0.95. For InQuad at 0.15: 0.0225 on the left, and 1 - OutQuad(0.85)
    // = 1 - 0.9775 = 0.0225 on the right.
    for (auto [in, out] : pairs)
        for (float t = 0.05f; t < 1; t += 0.1f) {
            SCOPED_TRACE(std::string(bh::easeName(in)) + " at " + std::to_string(t));
            EXPECT_NEAR(bh::evaluateEase(in, t), 1 - bh::evaluateEase(out, 1 - t), 1e-5f);
        }
}

TEST(Ease, NamesRoundTrip) {
    for (int i = 0; i < static_cast<int>(Ease::Count); ++i) {
        const auto e = static_cast<Ease>(i);
        // An ease without a name of its own fails here, since two eases sharing a name could not
        // both be found again by it.
        EXPECT_EQ(bh::easeFromName(bh::easeName(e)), e);
    }
    EXPECT_EQ(bh::easeName(Ease::OutQuad), "OutQuad");
    EXPECT_EQ(bh::easeFromName("InOutElastic"), Ease::InOutElastic);
    EXPECT_FALSE(bh::easeFromName("outquad").has_value());
    EXPECT_FALSE(bh::easeFromName("").has_value());
}

}  // namespace
