#include "engine/physics/BoxCollider.h"

namespace bh {

Shape BoxCollider::shapeAt(const Pose& pose) const {
    return Shape::box(pose.transformPoint(center), pose.rotation, scale(pose.scale, size) * 0.5f);
}

}  // namespace bh
