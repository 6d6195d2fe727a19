#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace bh {

Shape SphereCollider::shapeAt(const Pose& pose) const {
    float s = std::max({std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)});
    return Shape::sphere(pose.transformPoint(center), radius * s);
}

}  // namespace bh
