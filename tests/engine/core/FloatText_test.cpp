// The text forms of the infinite floats that the JSON formats share.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/FloatText.h"

namespace {
using F = std::numeric_limits<float>;
}

// Checks that the two infinite floats become the texts inf and -inf and read back as the same
// values, and that near misses in spelling are refused.
TEST(FloatText, InfinitiesRoundTripAndNothingElseReads) {
    EXPECT_STREQ(bh::floatText::infinityName(F::infinity()), "inf");
    EXPECT_STREQ(bh::floatText::infinityName(-F::infinity()), "-inf");
    for (float f : {0.0f, -1.5f, F::max(), F::quiet_NaN()})
        EXPECT_EQ(bh::floatText::infinityName(f), nullptr) << f;

    for (float f : {F::infinity(), -F::infinity()}) {
        float back = 0;
        ASSERT_TRUE(bh::floatText::parseInfinity(bh::floatText::infinityName(f), back));
        EXPECT_EQ(back, f);
    }
    for (const char* text : {"", "Inf", "infinity", "+inf", " inf", "inf ", "nan", "1e999"}) {
        // The start value 3 shows that a refused text leaves the output untouched.
        float out = 3;
        EXPECT_FALSE(bh::floatText::parseInfinity(text, out)) << text;
        EXPECT_EQ(out, 3) << text;
    }
}
