#pragma once
// Easing functions: maps from normalised time in [0, 1] to progress, 0 at 0 and 1 at 1 (the Back
// and Elastic families overshoot in between).
#include <cstdint>
#include <optional>
#include <string_view>

namespace bh {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

/// Progress of `ease` at time `t`; `t` is clamped to [0, 1] and the ends are exact.
float evaluateEase(Ease ease, float t);

/// The ease's name as written in level data and code ("OutQuad").
std::string_view easeName(Ease ease);
/// The ease of that name (case-sensitive), or nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

}  // namespace bh
