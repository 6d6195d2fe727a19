#pragma once
#include "engine/physics/Collider.h"

namespace bh {

/// A sphere; its radius grows with the largest axis of the object's lossy scale.
class SphereCollider : public Collider {
    BH_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;

    Shape shapeAt(const Pose& pose) const override;
    ShapeInputs shapeInputs() const override { return {center, radius, 0, 0, 0}; }
};

}  // namespace bh
