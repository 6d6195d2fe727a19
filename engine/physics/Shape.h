#pragma once
// World-space collision shapes and the geometry on them: overlap tests and ray casts for
// oriented boxes, spheres and capsules. Metres throughout. Touching counts as overlapping.
#include <cstdint>

#include "engine/core/Math.h"

namespace bh {

class Object;

/// `q * v` for a unit quaternion, inline for the hot paths.
inline Vec3 rotateVector(const Quat& q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

/// An axis-aligned box, for the broad phase and quick rejections.
struct Aabb {
    Vec3 min;
    Vec3 max;
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

/// An object's world placement: position, rotation and lossy scale, as the transform chain
/// gives them.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    Vec3 transformPoint(Vec3 local) const {
        return position + rotateVector(rotation, bh::scale(scale, local));
    }
    /// The pose of `o`, from its cached world pose.
    static Pose of(const Object& o);
};

/// Everything of a collider's own that its shape is worked out from: two equal (to the bit) with
/// equal poses give the same shape, so the physics world keeps a shape until one of them changes.
struct ShapeInputs {
    Vec3 center;
    float sizeX = 0, sizeY = 0, sizeZ = 0;  // a box's size; a capsule's radius, height
    int32_t axis = 0;                       // a capsule's direction
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

/// A shape in world space. A sphere is stored as a capsule whose segment has no length, so the
/// round shapes share one set of tests.
struct Shape {
    ShapeType type = ShapeType::Sphere;
    Vec3 center;  ///< box centre; midpoint of a sphere or capsule
    Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  ///< box: its unit axes in world space
    Vec3 half;                                         ///< box: half extents along axis[0..2]
    Vec3 a, b;         ///< sphere and capsule: ends of the core segment
    float radius = 0;  ///< sphere and capsule

    static Shape box(Vec3 center, Quat rotation, Vec3 halfExtents);
    static Shape sphere(Vec3 center, float radius);
    static Shape capsule(Vec3 a, Vec3 b, float radius);

    Aabb bounds() const;
    void translate(Vec3 d);
};

/// True when the two shapes intersect or touch.
bool overlap(const Shape& s, const Shape& t);

/// Casts a ray from `origin` along the unit vector `dir` for at most `maxDistance`. On a hit,
/// returns true with the distance to the entry point and the outward surface normal there. A
/// ray that starts inside the shape does not hit it.
bool raycast(const Shape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
             Vec3& normal);

/// Ray against an axis-aligned box: true when the ray meets it within `maxDistance` (starting
/// inside counts). Used to skip shapes cheaply.
bool raycastBounds(const Aabb& box, Vec3 origin, Vec3 dir, float maxDistance);

}  // namespace bh
