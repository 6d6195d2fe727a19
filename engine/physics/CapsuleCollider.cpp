/*
 * Reduces a capsule to a world-space segment and a radius, choosing the scale factors by the
 * capsule's axis.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Register.h"

namespace bh {

Shape CapsuleCollider::shapeAt(const Pose& pose) const {
    // An out-of-range direction falls back to y.
    int d = direction >= 0 && direction <= 2 ? direction : 1;
    // Mirrored objects have negative scale; lengths need its magnitude.
    Vec3 s{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    Vec3 localAxis;
    float axisScale, radiusScale;
    switch (d) {
        case 0:
            localAxis = Vec3::right();
            axisScale = s.x;
            radiusScale = std::max(s.y, s.z);
            break;
        case 2:
            localAxis = Vec3::forward();
            axisScale = s.z;
            radiusScale = std::max(s.x, s.y);
            break;
        default:
            localAxis = Vec3::up();
            axisScale = s.y;
            radiusScale = std::max(s.x, s.z);
            break;
    }
    // With height 2, radius 0.5 and scale (3, 2, 1) along y, r is 1.5 and half the segment is 2 *
    // 2 * 0.5 - 1.5 = 0.5.
    float r = std::max(radius, 0.0f) * radiusScale;
    // A capsule shorter than its diameter is a sphere.
    float halfSegment = std::max(height * axisScale * 0.5f - r, 0.0f);
    Vec3 c = pose.transformPoint(center);
    Vec3 axis = rotateVector(pose.rotation, localAxis) * halfSegment;
    return Shape::capsule(c - axis, c + axis, r);
}

BH_REGISTER_COMPONENT_BASE(CapsuleCollider, Collider) {
    type.field("radius", &CapsuleCollider::radius);
    type.field("height", &CapsuleCollider::height);
    type.field("direction", &CapsuleCollider::direction);
}

}  // namespace bh
