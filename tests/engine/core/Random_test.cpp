// The seeded random source.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/core/Random.h"
#include "engine/core/World.h"

// Drawing from a and b in lockstep compares whole sequences, not just first values. The |= on a
// bool does not short-circuit, so c advances on every pass too.
TEST(Random, TheSameSeedGivesTheSameSequence) {
    bh::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        uint32_t x = a.nextU32();
        ASSERT_EQ(x, b.nextU32());
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
    a.reseed(7);
    b.reseed(7);
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
    EXPECT_EQ(bh::World(9).random().nextU32(), bh::Random(9).nextU32()) << "the world's seed";
}

TEST(Random, FixedSeedFixedValues) {
    // Pins the generator and its seeding: recorded runs replay only while these hold.
    bh::Random r(12345);
    for (uint32_t v : {2314518269u, 2498321016u, 2055377852u, 4042509560u})
        EXPECT_EQ(r.nextU32(), v);
    // A fresh generator, since r has already used four draws. The expected values fit a draw
    // scaled to the width: 2314518269 / 2^32 is about 0.539, so 53 of 100; the next, about 0.582,
    // gives step 5 of ten, and -5 + 5 = 0.
    bh::Random q(12345);
    EXPECT_EQ(q.range(0, 100), 53);
    EXPECT_EQ(q.range(-5, 5), 0);
}

TEST(Random, IntegerRangeExcludesItsTopAndCoversTheRest) {
    struct Case {
        int lo, hi;
    };
    for (Case c : {Case{0, 2}, Case{1, 4}, Case{-3, 3}, Case{0, 10}, Case{-1800, -1790}}) {
        SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
        bh::Random r(5);
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        // With the bounds asserted above, a set as large as the range means no value was missed:
        // -3..3 must yield the six values -3 to 2.
        EXPECT_EQ(seen.size(), size_t(c.hi - c.lo));
    }
}

TEST(Random, IntegerRangeEdges) {
    bh::Random r(3);
    EXPECT_EQ(r.range(4, 4), 4) << "empty range";
    EXPECT_EQ(r.range(9, 2), 9) << "inverted range";
    EXPECT_EQ(r.range(7, 8), 7);
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, which does not fit an int.
        int v = r.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeIsClosedAndCovered) {
    struct Case {
        float lo, hi;
    };
    for (Case c : {Case{0, 1}, Case{-100, 100}, Case{-50, 50}, Case{0.1f, 0.7f}, Case{2, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.lo << ".." << c.hi);
        bh::Random r(11);
        // Starting each extreme at the opposite bound lets the first draw replace both. For 2..2
        // the span is 0, so both must equal 2 exactly.
        float mn = c.hi, mx = c.lo;
        for (int i = 0; i < 20000; ++i) {
            float v = r.range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        const float span = c.hi - c.lo;
        EXPECT_LE(mn - c.lo, span * 0.01f);
        EXPECT_LE(c.hi - mx, span * 0.01f);
    }
    bh::Random r(1);
    for (int i = 0; i < 1000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, TheTopOfAFloatRangeIsReachedButNotPassed) {
    // This seed's first draw is the largest there is: value() reads exactly 1, where the
    // rounding of lo + span * 1 used to land one step past hi.
    const uint64_t kTopSeed = 24218498;
    // Each check builds its own generator, because the top value is this seed's first draw.
    EXPECT_EQ(bh::Random(kTopSeed).value(), 1.0f);
    const float lo = -165.955994f, hi = 994.369629f;
    EXPECT_EQ(bh::Random(kTopSeed).range(lo, hi), hi);
    EXPECT_EQ(bh::Random(kTopSeed).range(-1.0f, 1.0f), 1.0f);
}

TEST(Random, InsideUnitSphereStaysInsideAndFillsIt) {
    bh::Random r(2);
    bh::Vec3 sum;
    int outer = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        bh::Vec3 p = r.insideUnitSphere();
        ASSERT_LE(p.sqrLength(), 1.0f);
        sum += p;
        outer += p.length() > 0.5f;
    }
    // A coordinate uniform in the unit ball has variance 1/5, so the mean of 20000 points strays
    // by about 0.003 per axis, well under 0.02.
    EXPECT_LT((sum / float(n)).length(), 0.02f) << "centred";
    // Uniform in volume: 7/8 of the points lie beyond half the radius.
    EXPECT_NEAR(outer / double(n), 0.875, 0.02);
}
