#include <gtest/gtest.h>

#include <cstring>

#include "tests/game/GameFixture.h"

namespace {
uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}
/// A hash of every object's name, activity and transform, in hierarchy order.
uint64_t stateHash(bh::World& w) {
    uint64_t h = 1469598103934665603ull;
    w.forEachObject([&](bh::Object& o) {
        h = mix(h, o.name.data(), o.name.size());
        bool active = o.activeSelf();
        h = mix(h, &active, sizeof active);
        h = mix(h, &o.localPosition, sizeof o.localPosition);
        h = mix(h, &o.localRotation, sizeof o.localRotation);
        h = mix(h, &o.localScale, sizeof o.localScale);
        return true;
    });
    return h;
}

/// stateHash after a minute of the game opened with seed 7 on fresh preferences. It pins the
/// simulation across builds (optimised and sanitizer alike), not just within one run. A deliberate
/// change of behaviour moves it: update it then, and say so in the commit message.
constexpr uint64_t kSeed7MinuteHash = 10022560965913797273ull;
}  // namespace

using Determinism = GameFixture;

TEST_F(Determinism, SameSeedSameRun) {
    uint64_t hashes[2];
    for (uint64_t& h : hashes) {
        bh::PlayerPrefs::DeleteAll();
        openGame(7);
        runFor(60);
        h = stateHash(*world);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(hashes[0], kSeed7MinuteHash);
}
