#pragma once
// What kind of value a registered field holds (for tools that list fields, and for the docs).

namespace bh {

enum class FieldKind {
    Bool,
    Int,    ///< any integer type
    Float,  ///< float or double
    String,
    Enum,
    Vec2,
    Vec3,
    Quat,
    Color,
    Curve,
    List,
    Record,
    ObjectRef,
    ComponentRef,
    Prefab,
    Sprite,
};

const char* fieldKindName(FieldKind k);

}  // namespace bh
