#pragma once
// The wait before the next load after failed ones: 2^n seconds after the n-th failure in a row
// (2, 4, 8, ...), at most kMaxSeconds; a success starts again at 2.
#include <algorithm>
#include <cmath>

struct AdLoadBackoff {
    static constexpr double kMaxSeconds = 64;
    /// Seconds to wait after `failures` failed loads in a row (1 or more).
    static double delayAfter(int failures) {
        return std::min(kMaxSeconds, std::ldexp(1.0, std::clamp(failures, 1, 30)));
    }
};
