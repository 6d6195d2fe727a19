/*
 * Places the box by the pose, halving the scaled size into half extents around the transformed
 * centre.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/data/Register.h"

namespace bh {

Shape BoxCollider::shapeAt(const Pose& pose) const {
    return Shape::box(pose.transformPoint(center), pose.rotation, scale(pose.scale, size) * 0.5f);
}

BH_REGISTER_COMPONENT_BASE(BoxCollider, Collider) {
    type.field("size", &BoxCollider::size);
}

}  // namespace bh
