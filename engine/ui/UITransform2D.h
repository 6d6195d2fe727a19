#pragma once
// A 2-D affine transform (rotation, scale, translation) of the UI: p' = M p + t.
#include <cmath>

#include "engine/core/Math.h"

namespace bh {

struct UITransform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // columns (a, b) and (c, d)

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    UITransform2D operator*(const UITransform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// False (and the identity) when the transform squashes the plane to a line or a point.
    bool inverse(UITransform2D& out) const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) {
            out = {};
            return false;
        }
        float i = 1.0f / det;
        out = {d * i, -b * i, -c * i, a * i, (c * ty - d * tx) * i, (b * tx - a * ty) * i};
        return true;
    }
    /// Scale of the x axis (the length of its image); for font sizes and line widths.
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const { return std::sqrt(c * c + d * d); }
    static UITransform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    /// Scale, then turn by `degrees` counter-clockwise, about the origin.
    static UITransform2D rotationScale(float degrees, Vec2 s) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
    }
};

/// An axis-aligned rectangle: corner (x, y) with y up, width and height.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool operator==(const UIRect&) const = default;
};

}  // namespace bh
