#pragma once
// A 4 x 4 matrix in column-major order (the layout OpenGL reads), for the render side. World
// space is the engine's left-handed frame (y up, z forward); viewMatrix() turns it into the
// right-handed view space that the projections below expect (camera looking down -z).
#include "engine/core/Math.h"

namespace bh {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    static Mat4 identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 trs(Vec3 position, Quat rotation, Vec3 scale);
    static Mat4 translation(Vec3 t);
    /// Perspective projection with a vertical field of view in degrees; depth maps to [-1, 1].
    static Mat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearPlane,
                             float farPlane);
    /// World to view for a camera at `position` turned by `rotation` (looking along its +z).
    static Mat4 viewMatrix(Vec3 position, Quat rotation);

    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;   ///< with the perspective divide
    Vec3 transformVector(Vec3 v) const;  ///< ignores translation
    Vec3 translationPart() const { return {m[12], m[13], m[14]}; }
    /// The inverse; the identity when the matrix is singular.
    Mat4 inverse() const;
};

}  // namespace bh
