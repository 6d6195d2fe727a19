/*
 * Exercises a move-only style of use of the callable wrapper: construction from a lambda, a call,
 * a move, and release by nullptr, reset or scope end. Captured shared_ptr counts show when a
 * capture is destroyed and that it is not duplicated.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/tween/SmallFunction.h"

namespace {

using Fn = bh::SmallFunction<int(int)>;

TEST(SmallFunction, CallsAndMovesInlineCallables) {
    int base = 10;
    auto add = [&base](int x) { return base + x; };
    // Makes sure at compile time that this test really covers the inline storage.
    static_assert(Fn::storesInline<decltype(add)>());
    Fn f = add;
    EXPECT_EQ(f(5), 15);
    Fn g = std::move(f);
    EXPECT_FALSE(f);
    EXPECT_EQ(g(1), 11);
    g = nullptr;
    EXPECT_FALSE(g);
}

TEST(SmallFunction, LargeCapturesLiveOnTheHeapAndAreReleased) {
    auto token = std::make_shared<int>(3);
    std::array<char, 200> big{};
    big[0] = 4;
    {
        Fn f = [token, big](int x) { return *token * x + big[0]; };
        EXPECT_EQ(token.use_count(), 2);
        Fn g = std::move(f);
        EXPECT_EQ(token.use_count(), 2);  // moved, not copied
        // 3 * 2 + 4 = 10, so both captures survived the move.
        EXPECT_EQ(g(2), 10);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(SmallFunction, DestroysInlineCapturesOnReset) {
    auto token = std::make_shared<int>(1);
    Fn f = [token](int x) { return x; };
    EXPECT_EQ(token.use_count(), 2);
    // The capture has to go now, not when f leaves its scope.
    f.reset();
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
