/*
 * Turns a sphere collider into a world-space shape and registers its radius.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Register.h"

namespace bh {

Shape SphereCollider::shapeAt(const Pose& pose) const {
    // Absolute values, since a mirrored axis has a negative scale: (-3, 1, 2) gives 3.
    float s = std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
    return Shape::sphere(pose.transformPoint(center), radius * s);
}

BH_REGISTER_COMPONENT_BASE(SphereCollider, Collider) {
    type.field("radius", &SphereCollider::radius);
}

}  // namespace bh
