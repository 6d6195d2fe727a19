#pragma once
#include "engine/core/Math.h"

namespace bh {

/// Where a camera is, where it looks and how wide it sees (vertical field of view, degrees).
struct CameraPose {
    Vec3 position;
    Quat rotation;
    float fieldOfView = 60.0f;
};

/// The pose a fraction `t` (0..1) of the way from `a` to `b`.
inline CameraPose blendPoses(const CameraPose& a, const CameraPose& b, float t) {
    return {lerp(a.position, b.position, t), slerp(a.rotation, b.rotation, t),
            lerp(a.fieldOfView, b.fieldOfView, t)};
}

}  // namespace bh
