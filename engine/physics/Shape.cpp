/*
 * Builds world-space boxes, spheres and capsules and answers whether two overlap or where a ray
 * enters one. Spheres and capsules share one form, a segment from a to b with a radius, so overlap
 * needs just three cases: box with box, box with round, and round with round. Box tests first move
 * the other party into the box's own frame, where it becomes axis-aligned. Overlap counts touching
 * as contact, while a ray that starts inside a shape misses it. Ray directions must have unit
 * length for distances to come out in world units.
 */
#include "engine/physics/Shape.h"

#include <cmath>

#include "engine/core/Object.h"

namespace bh {

namespace {

// Mostly compared with squared lengths, where it makes a segment shorter than about 0.0003 count
// as a point.
constexpr float kEpsilon = 1e-7f;

float comp(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
Vec3 absv(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
Vec3 minv(Vec3 a, Vec3 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}
Vec3 maxv(Vec3 a, Vec3 b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

/// Coordinates of a world point in a box's own frame (origin at its centre).
Vec3 toBoxFrame(const Shape& box, Vec3 p) {
    Vec3 d = p - box.center;
    return {dot(d, box.axis[0]), dot(d, box.axis[1]), dot(d, box.axis[2])};
}

// Sums the squared excess beyond the half extents per axis, so a point inside gives 0. For p = (3,
// 0.5, -2) and half = (1, 1, 1) the excesses are 2, 0 and 1, giving 5.
float sqDistPointAabb(Vec3 p, Vec3 half) {
    float s = 0;
    for (int i = 0; i < 3; ++i) {
        float v = comp(p, i), h = comp(half, i);
        float over = v < -h ? -h - v : (v > h ? v - h : 0.0f);
        s += over * over;
    }
    return s;
}

float sqDistPointSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float len2 = ab.sqrLength();
    // A segment too short to divide by is treated as the point a.
    float t = len2 > kEpsilon ? clamp01(dot(p - a, ab) / len2) : 0.0f;
    return (p - (a + ab * t)).sqrLength();
}

/// Squared distance between segments p1q1 and p2q2 (closest points by clamped projection).
float sqDistSegmentSegment(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= kEpsilon && e <= kEpsilon) {
        // both are points
    } else if (a <= kEpsilon) {
        t = clamp01(f / e);
    } else {
        float c = dot(d1, r);
        if (e <= kEpsilon) {
            s = clamp01(-c / a);
        } else {
            float b = dot(d1, d2);
            float denom = a * e - b * b;
            // The denominator is a * e times the squared sine of the angle between the segments,
            // so scaling the threshold by a * e makes the parallel test independent of their
            // lengths. Parallel segments may start from any s, because the steps below correct it.
            s = denom > kEpsilon * a * e ? clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its range it is pinned to that end and s is solved again for it. With
            // x running 0 to 4 on one segment and 3 to 5 on a parallel one, s = 0 gives t = -1.5,
            // so t becomes 0 and s becomes 12 / 16 = 0.75, which is x = 3.
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).sqrLength();
}

/// Clips the segment p0 + t * d, t in [0, 1], against the box [-half, half]; true when some
/// part of it lies inside.
bool segmentMeetsAabb(Vec3 p0, Vec3 d, Vec3 half) {
    float t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
        float o = comp(p0, i), v = comp(d, i), h = comp(half, i);
        // Parallel to this pair of faces there is nothing to divide by, so the start alone
        // decides.
        if (std::fabs(v) < kEpsilon) {
            if (o < -h || o > h) return false;
            continue;
        }
        float ta = (-h - o) / v, tb = (h - o) / v;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

/// Squared distance between a segment and a box, both in the box's frame. The distance along
/// the segment is convex, so a golden-section search finds its minimum.
float sqDistSegmentAabb(Vec3 p0, Vec3 p1, Vec3 half) {
    Vec3 d = p1 - p0;
    // Crossing segments must give exactly 0, since a round shape of radius 0 overlaps only at that
    // value and the search below merely approaches it.
    if (segmentMeetsAabb(p0, d, half)) return 0;
    constexpr float kInvPhi = 0.6180339887f;
    float lo = 0, hi = 1;
    float m1 = hi - (hi - lo) * kInvPhi, m2 = lo + (hi - lo) * kInvPhi;
    float f1 = sqDistPointAabb(p0 + d * m1, half), f2 = sqDistPointAabb(p0 + d * m2, half);
    // Each round keeps one of the two probes and computes one new distance. Forty rounds shrink
    // the interval by 0.618 to the 40th, about 4e-9, which is finer than a float resolves near 1.
    for (int i = 0; i < 40; ++i) {
        if (f1 <= f2) {
            hi = m2;
            m2 = m1;
            f2 = f1;
            m1 = hi - (hi - lo) * kInvPhi;
            f1 = sqDistPointAabb(p0 + d * m1, half);
        } else {
            lo = m1;
            m1 = m2;
            f1 = f2;
            m2 = lo + (hi - lo) * kInvPhi;
            f2 = sqDistPointAabb(p0 + d * m2, half);
        }
    }
    // The probes stay strictly between the ends, so the ends are measured separately for a minimum
    // that lies there.
    float best = std::min(f1, f2);
    best = std::min(best, sqDistPointAabb(p0, half));
    return std::min(best, sqDistPointAabb(p1, half));
}

/// Separating-axis test of two oriented boxes (the 15 axes of Gottschalk's test).
bool boxBox(const Shape& A, const Shape& B) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds B's axes in A's frame, and t below holds the offset between centres in that
            // frame.
            R[i][j] = dot(A.axis[i], B.axis[j]);
            // The epsilon keeps near-parallel edge pairs from producing a false separation.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vec3 tw = B.center - A.center;
    float t[3] = {dot(tw, A.axis[0]), dot(tw, A.axis[1]), dot(tw, A.axis[2])};
    float ea[3] = {A.half.x, A.half.y, A.half.z}, eb[3] = {B.half.x, B.half.y, B.half.z};
    // A's face axes: the boxes are apart if the centre offset exceeds A's half extent plus B's
    // projected reach. The strict comparison keeps touching boxes in contact.
    for (int i = 0; i < 3; ++i) {
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float d = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(d) > ra + eb[j]) return false;
    }
    // Cross products A_i x B_j.
    for (int i = 0; i < 3; ++i) {
        // Each cross product is perpendicular to A_i and B_j, so those two extents drop out and
        // only the other two of each box count. The axis is not normalized, which is harmless
        // because both sides of the comparison scale alike.
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

bool boxRound(const Shape& box, const Shape& round) {
    float r2 = round.radius * round.radius;
    Vec3 pa = toBoxFrame(box, round.a);
    // A sphere has both ends equal and takes the exact point test, skipping the search.
    if (round.a == round.b) return sqDistPointAabb(pa, box.half) <= r2;
    return sqDistSegmentAabb(pa, toBoxFrame(box, round.b), box.half) <= r2;
}

// Solves t * t + 2 * b * t + c = 0, which holds only for a unit d. From the origin along +z
// towards a sphere of radius 1 at z = 5, b = -5, c = 24 and disc = 1, so t = 4 and the normal
// points to -z.
bool raySphere(Vec3 center, float r, Vec3 o, Vec3 d, float maxDistance, float& dist, Vec3& normal) {
    if (r <= 0) return false;
    Vec3 m = o - center;
    float b = dot(m, d);
    float c = m.sqrLength() - r * r;
    if (c <= 0 || b > 0) return false;  // starts inside, or points away
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxDistance) return false;
    dist = t;
    normal = ((o + d * t) - center) / r;
    return true;
}

bool rayCapsule(const Shape& s, Vec3 o, Vec3 d, float maxDistance, float& dist, Vec3& normal) {
    float r = s.radius;
    Vec3 ab = s.b - s.a;
    float len = ab.length();
    if (len < 1e-6f) return raySphere(s.a, r, o, d, maxDistance, dist, normal);
    // The whole capsule is checked here because a start inside its middle can be outside both end
    // spheres, which would then report a hit from within.
    if (r <= 0 || sqDistPointSegment(o, s.a, s.b) <= r * r) return false;
    bool hit = false;
    float best = maxDistance;
    float t;
    Vec3 n;
    // Passing best as the limit lets a later test win only if it is no farther. The inner half of
    // an end sphere lies within the capsule, so a hit there loses to the earlier entry through the
    // side or the other end.
    if (raySphere(s.a, r, o, d, best, t, n)) hit = true, best = t, normal = n;
    if (raySphere(s.b, r, o, d, best, t, n)) hit = true, best = t, normal = n;
    // The round side, as an infinite cylinder whose entry must fall between the ends.
    Vec3 u = ab / len;
    Vec3 m = o - s.a;
    // Removing the parts along the axis leaves a ray against a circle. The flattened direction is
    // no longer of unit length, hence the division by A below.
    Vec3 dp = d - u * dot(d, u);
    Vec3 mp = m - u * dot(m, u);
    float A = dp.sqrLength();
    float C = mp.sqrLength() - r * r;
    // A ray along the axis, or one starting within the endless cylinder, can enter only through
    // the end spheres.
    if (A > kEpsilon && C > 0) {
        float B = dot(mp, dp);
        float disc = B * B - A * C;
        if (disc >= 0) {
            t = (-B - std::sqrt(disc)) / A;
            if (t >= 0 && t <= best) {
                Vec3 p = o + d * t;
                float along = dot(p - s.a, u);
                // Beyond the ends the cylinder is not part of the capsule, and the spheres above
                // cover that region.
                if (along >= 0 && along <= len) {
                    hit = true;
                    best = t;
                    normal = (p - (s.a + u * along)) / r;
                }
            }
        }
    }
    if (hit) dist = best;
    return hit;
}

bool rayBox(const Shape& s, Vec3 o, Vec3 d, float maxDistance, float& dist, Vec3& normal) {
    Vec3 lo = toBoxFrame(s, o);
    Vec3 ld = {dot(d, s.axis[0]), dot(d, s.axis[1]), dot(d, s.axis[2])};
    if (std::fabs(lo.x) <= s.half.x && std::fabs(lo.y) <= s.half.y && std::fabs(lo.z) <= s.half.z)
        return false;  // starts inside
    float tmin = 0, tmax = maxDistance;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = comp(lo, i), di = comp(ld, i), h = comp(s.half, i);
        if (std::fabs(di) < 1e-9f) {
            if (oi < -h || oi > h) return false;
            continue;
        }
        float t1 = (-h - oi) / di, t2 = (h - oi) / di;
        float faceSign = -1;  // moving up the axis enters through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            faceSign = 1;
        }
        // The ray is inside the box once it has passed into all three slabs, so the latest entry
        // gives both the distance and the face. From x = -5 along +x with half extent 1, t1 = 4,
        // t2 = 6 and the normal is the negative x axis.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = faceSign;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;
    dist = tmin;
    normal = s.axis[axis] * sign;
    return true;
}

}  // namespace

Pose Pose::of(const Object& o) {
    const Object::WorldPose& w = o.worldPose();  // cached by the object
    Pose p{w.position, w.rotation, w.scale};
    const Quat& q = p.rotation;
    const float n2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Shape::box needs a unit quaternion, or its axes would be scaled and skewed. Rotations
    // already within tolerance pass through unchanged.
    if (std::fabs(n2 - 1.0f) > 1e-5f) p.rotation = q.normalized();
    return p;
}

Shape Shape::box(Vec3 center, Quat q, Vec3 halfExtents) {
    Shape s;
    s.type = ShapeType::Box;
    s.center = center;
    // The columns of the rotation matrix: the images of the x, y and z axes.
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // A quarter turn about y has y = w = 0.7071, so wy = yy = 0.5 and the x axis maps to (0, 0,
    // -1).
    s.axis[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    s.axis[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    s.axis[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
    // Negative extents, as a mirrored scale could give, would make every containment test fail.
    s.half = absv(halfExtents);
    return s;
}

Shape Shape::sphere(Vec3 center, float radius) {
    Shape s;
    s.type = ShapeType::Sphere;
    // Equal ends make the sphere a capsule of no length, which the segment tests accept as it is.
    s.center = s.a = s.b = center;
    // A negative radius would turn positive when squared and act as a real size, so it is cut to
    // 0.
    s.radius = std::max(radius, 0.0f);
    return s;
}

Shape Shape::capsule(Vec3 a, Vec3 b, float radius) {
    Shape s;
    s.type = ShapeType::Capsule;
    s.a = a;
    s.b = b;
    s.center = (a + b) * 0.5f;
    s.radius = std::max(radius, 0.0f);
    return s;
}

Aabb Shape::bounds() const {
    if (type == ShapeType::Box) {
        // Each world axis collects the reach of all three box axes. Half extents (2, 1, 1) turned
        // 45 degrees about y give 2 * 0.707 + 0.707 = 2.12 on x and z, and 1 on y.
        Vec3 e = absv(axis[0]) * half.x + absv(axis[1]) * half.y + absv(axis[2]) * half.z;
        return {center - e, center + e};
    }
    Vec3 r{radius, radius, radius};
    return {minv(a, b) - r, maxv(a, b) + r};
}

// Orientation and size do not depend on position, so moving the points is enough. An Aabb taken
// from bounds() earlier does not follow.
void Shape::translate(Vec3 d) {
    center += d;
    a += d;
    b += d;
}

bool overlap(const Shape& s, const Shape& t) {
    bool sBox = s.type == ShapeType::Box, tBox = t.type == ShapeType::Box;
    if (sBox && tBox) return boxBox(s, t);
    if (sBox) return boxRound(s, t);
    if (tBox) return boxRound(t, s);
    float r = s.radius + t.radius;
    return sqDistSegmentSegment(s.a, s.b, t.a, t.b) <= r * r;
}

// Distance and normal are written only on a hit, so callers must check the result before reading
// them.
bool raycast(const Shape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance,
             Vec3& normal) {
    switch (s.type) {
        case ShapeType::Box:
            return rayBox(s, origin, dir, maxDistance, distance, normal);
        case ShapeType::Sphere:
            return raySphere(s.center, s.radius, origin, dir, maxDistance, distance, normal);
        case ShapeType::Capsule:
            return rayCapsule(s, origin, dir, maxDistance, distance, normal);
    }
    return false;
}

// Unlike the exact ray tests, this accepts an origin inside the box, because t0 starts at 0 and no
// entry face is needed. A ray may start inside the bounds and still hit the shape within.
bool raycastBounds(const Aabb& box, Vec3 origin, Vec3 dir, float maxDistance) {
    float t0 = 0, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        float o = comp(origin, i), d = comp(dir, i);
        float lo = comp(box.min, i), hi = comp(box.max, i);
        if (std::fabs(d) < 1e-9f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float ta = (lo - o) / d, tb = (hi - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace bh
