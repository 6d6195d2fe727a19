#pragma once
// A seedable random source (xoshiro128**). The same seed gives the same sequence on every machine.
#include <cstdint>

#include "engine/core/Math.h"

namespace bh {

class Random {
  public:
    explicit Random(uint64_t seed = 0) { reseed(seed); }
    void reseed(uint64_t seed);
    uint32_t nextU32();
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Float in the closed range [min, max].
    float range(float min, float max);
    /// Float in [0, 1].
    float value();
    /// A point inside (or on) the unit sphere, uniformly distributed.
    Vec3 insideUnitSphere();

  private:
    uint32_t s_[4];
};

}  // namespace bh
