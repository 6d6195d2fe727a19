/*
 * Turns normalised time into eased progress, and converts eases to and from their text names.
 * Evaluation settles both ends first, so the formula chosen by the switch only sees times strictly
 * between 0 and 1. The bounce eases share one helper, mirrored or halved as needed. Names live in
 * a table indexed by the enum's value, which both lookups read. Nothing here keeps mutable state.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>

#include "engine/core/Math.h"

namespace bh {

namespace {

constexpr float kBack = 1.70158f;  // overshoot of the Back family (about 10 %)
// Each half of InOutBack is scaled to half height, which would halve the overshoot too; the larger
// constant brings it back to about 10 %.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 2 * kPi / 3;  // radians per unit time of the Elastic family
constexpr float kElasticInOutPeriod = 2 * kPi / 4.5f;

float outBounce(float t) {
    // Four parabolic arcs of decreasing height, the first reaching 1 at t = 1 / 2.75.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        // Recentres t on the arc's lowest point. The arc spans 0.5 / d either side, where n * t *
        // t is 0.25, so it meets its neighbours at 0.25 + 0.75 = 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Entries must follow the order of the enumerators, since the index is the enum value; the
// assertion below checks the count, not the order.
constexpr std::string_view kNames[] = {
    "Linear",       "InQuad",   "OutQuad",   "InOutQuad",   "InCubic",   "OutCubic",
    "InOutCubic",   "InSine",   "OutSine",   "InOutSine",   "InExpo",    "OutExpo",
    "InOutExpo",    "InBack",   "OutBack",   "InOutBack",   "InElastic", "OutElastic",
    "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
};
static_assert(std::size(kNames) == static_cast<size_t>(Ease::Count));

}  // namespace

float evaluateEase(Ease ease, float t) {
    // The early returns make the ends exact: InExpo's formula alone would give 2^-10, not 0, at t
    // = 0.
    if (!(t > 0)) return 0;  // NaN reads as the start
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            // u falls from 1 to 0 over the second half: t = 0.75 gives u = 0.5 and progress 0.875.
            float u = -2 * t + 2;
            return 1 - u * u / 2;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            float u = -2 * t + 2;
            return 1 - u * u * u / 2;
        }
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InExpo:
            return std::exp2(10 * t - 10);
        case Ease::OutExpo:
            return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            constexpr float c = kBackInOut;
            if (t < 0.5f) {
                float u = 2 * t;
                return u * u * ((c + 1) * u - c) / 2;
            }
            float u = 2 * t - 2;
            return (u * u * ((c + 1) * u + c) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPeriod) + 1;
        case Ease::InOutElastic: {
            // At t = 0.5 the angle is -pi / 2, so s = -1 and both branches give 0.5.
            float s = std::sin((20 * t - 11.125f) * kElasticInOutPeriod);
            return t < 0.5f ? -(std::exp2(20 * t - 10) * s) / 2
                            : std::exp2(-20 * t + 10) * s / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - outBounce(1 - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
        case Ease::Count:
            break;
    }
    // Reached for Count or a value outside the enum, which behave as Linear.
    return t;
}

std::string_view easeName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // An out-of-range ease yields an empty view.
    return i < std::size(kNames) ? kNames[i] : std::string_view{};
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace bh
