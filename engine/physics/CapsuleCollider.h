#pragma once
#include "engine/physics/Collider.h"

namespace bh {

/// A capsule: a cylinder with round ends, `height` long overall (ends included) along the local
/// axis `direction`. The height scales with that axis of the lossy scale, the radius with the
/// larger of the other two.
class CapsuleCollider : public Collider {
    BH_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  ///< local axis: 0 = x, 1 = y, 2 = z

    Shape shapeAt(const Pose& pose) const override;
    ShapeInputs shapeInputs() const override { return {center, radius, height, 0, direction}; }
};

}  // namespace bh
