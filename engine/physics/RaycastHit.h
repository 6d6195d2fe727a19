#pragma once
#include "engine/core/Math.h"

namespace bh {

class Collider;

/// One ray hit. The collider pointer is valid until the end of the frame (destruction is
/// deferred), so keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
    Vec3 point;          ///< world point where the ray enters the collider
    Vec3 normal;         ///< unit outward surface normal at `point`
    float distance = 0;  ///< metres from the ray's origin to `point`
    Collider* collider = nullptr;
};

}  // namespace bh
