/*
 * Holds no behaviour: it only ties each public field of Text3D to a name in the component's type
 * description.
 */
#include "engine/render/Text3D.h"

#include "engine/data/Register.h"

namespace bh {

BH_REGISTER_COMPONENT(Text3D) {
    type.field("text", &Text3D::text);
    type.field("fontSize", &Text3D::fontSize);
    type.field("color", &Text3D::color);
    type.field("alignment", &Text3D::alignment);
    type.field("outlineWidth", &Text3D::outlineWidth);
    type.field("outlineColor", &Text3D::outlineColor);
    type.field("billboard", &Text3D::billboard);
}

}  // namespace bh
