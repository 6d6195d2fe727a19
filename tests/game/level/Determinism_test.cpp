#include <gtest/gtest.h>

#include "engine/core/StateHash.h"
#include "tests/game/GameFixture.h"

namespace {
/// The objects' hash after a minute of the game opened with seed 7 on fresh preferences. It pins
/// the simulation across builds (optimised and sanitizer alike), not just within one run. A
/// deliberate change of behaviour moves it: update it then, and say so in the commit message.
constexpr uint64_t kSeed7MinuteHash = 6668169624385682321ull;
}  // namespace

using Determinism = GameFixture;

TEST_F(Determinism, SameSeedSameRun) {
    uint64_t hashes[2];
    for (uint64_t& h : hashes) {
        bh::PlayerPrefs::DeleteAll();
        openGame(7);
        runFor(60);
        h = bh::hashObjects(*world);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], kSeed7MinuteHash);
}
