#pragma once
#include "engine/physics/Collider.h"

namespace bh {

/// An oriented box: `size` in local units, scaled by the object's lossy scale.
class BoxCollider : public Collider {
    BH_COMPONENT(BoxCollider)
  public:
    Vec3 size = Vec3::one();

    Shape shapeAt(const Pose& pose) const override;
    ShapeInputs shapeInputs() const override { return {center, size.x, size.y, size.z, 0}; }
};

}  // namespace bh
