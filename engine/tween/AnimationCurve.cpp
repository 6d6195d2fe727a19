#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace bh {

namespace {
bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    setKeys(std::move(keys));
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::setKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

int AnimationCurve::addKey(Keyframe key) {
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
    auto placed = keys_.insert(it, key);
    return static_cast<int>(placed - keys_.begin());
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN holds the start too
    if (time >= keys_.back().time) return keys_.back().value;
    // First key after `time`; the segment is [k0, k1]. Most curves have a handful of keys, and
    // a straight walk over them beats a binary search's unpredictable branches.
    auto it = keys_.begin() + 1;
    if (keys_.size() <= 8) {
        while (!(time < it->time)) ++it;
    } else {
        it = std::upper_bound(it, keys_.end(), time,
                              [](float t, const Keyframe& k) { return t < k.time; });
    }
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit time; the segment's length turns them into per-segment slopes.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace bh
