#pragma once
// Where a text sits in its rectangle (screen texts) or around its origin (3D texts).
namespace bh {

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

/// 0 left, 0.5 centre, 1 right.
inline float textAnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
/// 0 top, 0.5 middle, 1 bottom (the order lines are laid out in).
inline float textAnchorY(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace bh
