#pragma once
// Shared helpers of the tween tests.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace tweentest {

constexpr double kFrame = 1.0 / 60.0;

inline void frames(bh::World& w, int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) w.tick(dt);
}

inline bool near(bh::Vec3 a, bh::Vec3 b, float eps = 1e-4f) {
    return (a - b).length() <= eps;
}

}  // namespace tweentest
