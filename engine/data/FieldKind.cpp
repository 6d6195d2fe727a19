/*
 * Turns a FieldKind into a fixed word for people to read, through one switch that keeps no state.
 * The results are string literals, so a caller may hold them for good and must not free them.
 */
#include "engine/data/FieldKind.h"

namespace bh {

// A new enumerator needs its own case here, or it reads as "?".
const char* fieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Quat:
            return "rotation";
        case FieldKind::Color:
            return "color";
        case FieldKind::Curve:
            return "curve";
        case FieldKind::List:
            return "list";
        case FieldKind::Record:
            return "record";
        case FieldKind::ObjectRef:
            return "object reference";
        case FieldKind::ComponentRef:
            return "component reference";
        case FieldKind::Prefab:
            return "template";
        case FieldKind::Sprite:
            return "sprite";
    }
    // Reached only by a value with no case above, such as an integer cast to FieldKind.
    return "?";
}

}  // namespace bh
