/*
 * Spreads a 64-bit seed over four state words and derives integers, floats and vectors from
 * nextU32(), which advances them. One stream serves all callers, so an extra draw shifts every
 * later result.
 */
#include "engine/core/Random.h"

#include <algorithm>

namespace bh {

static uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Random::reseed(uint64_t seed) {
    uint64_t x = seed;
    // splitmix maps distinct counters to distinct outputs, so a and b differ and the state cannot
    // be all zero, which nextU32() would never leave.
    uint64_t a = splitmix(x), b = splitmix(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
}

static inline uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint32_t Random::nextU32() {
    uint32_t result = rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since INT_MIN to INT_MAX overflows int. With span 10, a draw of 0x80000000
    // gives 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for game use, no division.
    uint64_t r = (static_cast<uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::value() {
    return static_cast<float>(nextU32()) / 4294967295.0f;
}

float Random::range(float min, float max) {
    // Rounding can carry min + span * 1 a little past max; the range is closed, so clamp.
    float v = min + (max - min) * value();
    return min <= max ? std::clamp(v, min, max) : v;
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        // Braces evaluate left to right, fixing the draw order; each rejected point costs three
        // more draws.
        Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.sqrLength() <= 1.0f) return p;
    }
}

}  // namespace bh
