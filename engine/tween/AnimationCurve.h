#pragma once
// Animation curves as level data holds them: keyframes with a time, a value and the slopes on
// either side, evaluated with cubic Hermite interpolation between neighbouring keys and held at
// the first and last value outside the keys' time range.
#include <vector>

namespace bh {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   ///< slope (value per unit time) arriving at the key
    float outTangent = 0;  ///< slope leaving the key; infinite on either side makes a step
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    /// Keys in any order; they are kept sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// A smooth step from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    void setKeys(std::vector<Keyframe> keys);
    /// Inserts a key in time order; returns its index.
    int addKey(Keyframe key);
    bool empty() const { return keys_.empty(); }
    /// Time of the first and last key (0 for an empty curve).
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    bool operator==(const AnimationCurve&) const = default;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace bh
