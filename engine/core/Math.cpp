/*
 * Implements the vector step and the quaternion conversions, products and blends. Rotations are
 * built from half angles and composed so that the right-hand factor applies first; rotating a
 * vector, measuring an angle and blending all rely on unit quaternions, which is why the builders
 * normalise their results or start from a unit axis.
 */
#include "engine/core/Math.h"

namespace bh {

Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta) {
    Vec3 d = to - from;
    float len = d.length();
    // Landing exactly on `to` prevents overshoot: a gap of 10 with maxDelta 3 moves 3, while a gap
    // of 2 returns `to`. The tiny-length test keeps the division below from dividing by zero.
    if (len <= maxDelta || len < 1e-9f) return to;
    return from + d / len * maxDelta;
}

Quat Quat::euler(Vec3 e) {
    // Unity order: roll (z), then pitch (x), then yaw (y), i.e. q = qy * qx * qz.
    Quat qx = angleAxis(e.x, {1, 0, 0});
    Quat qy = angleAxis(e.y, {0, 1, 0});
    Quat qz = angleAxis(e.z, {0, 0, 1});
    return (qy * qx * qz).normalized();
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.normalized();
    if (f.sqrLength() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    if (r.sqrLength() < 1e-12f) {
        // Looking along `up`: keep the right axis as near world right as the direction allows,
        // so that straight up and straight down are pure pitches.
        Vec3 side = std::fabs(f.x) < 0.9f ? Vec3::right() : Vec3::forward();
        r = side - f * dot(side, f);
    }
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    // The trace or the largest diagonal element picks the branch, so the component recovered from
    // the square root is well away from zero and dividing by s stays accurate. Facing +x with y up
    // gives a trace of 1 and a yaw of 90 degrees.
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Values that would round to 360 become 0, which keeps the range half-open; -90 still gives
    // 270.
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of q = qy * qx * qz.
    float sinx = 2 * (w * x - y * z);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinx = std::clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // At a pitch of 90 degrees yaw and roll turn about the same axis, so the whole turn goes into
    // yaw: pitch 90, yaw 30, roll 10 reads back as yaw 20, roll 0.
    if (std::fabs(sinx) > 0.99999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kRad2Deg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products; a quaternion that is not of unit length
// would distort the vector.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 q{x, y, z};
    Vec3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quat Quat::normalized() const {
    float l = std::sqrt(x * x + y * y + z * z + w * w);
    if (l < 1e-9f) return identity();
    return {x / l, y / l, z / l, w / l};
}

float dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float angle(Quat a, Quat b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps acos in its domain.
    // The cutoff below makes rotations less than about 0.16 degrees apart read as 0.
    float d = std::min(std::fabs(dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations are blended linearly, since sin(th) below would approach zero as a
    // divisor.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace bh
