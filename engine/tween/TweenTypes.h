#pragma once
// Small settings shared by the tween system and its handles.
#include <cstdint>

#include "engine/tween/SmallFunction.h"

namespace bh {

/// How a rotation tween reaches its end.
enum class RotateMode : uint8_t {
    Fast,           ///< the shortest way (at most 180 degrees about one axis)
    FastBeyond360,  ///< Euler angles interpolated as given, so whole turns are kept
};

/// What each repetition of a looping tween does.
enum class LoopType : uint8_t {
    Restart,  ///< start to end, then jump back to the start
    Yoyo,     ///< start to end, then end to start
};

/// A completion callback. Lambdas capturing up to 48 bytes (six pointers, or a std::function)
/// are stored without a heap allocation.
using TweenCallback = SmallFunction<void()>;

}  // namespace bh
