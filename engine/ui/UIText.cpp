/*
 * Registers the text component, with UIGraphic as its base, tying each field name to the member
 * that holds it; no drawing happens here.
 */
#include "engine/ui/UIText.h"

#include "engine/data/Register.h"

namespace bh {

BH_REGISTER_COMPONENT_BASE(UIText, UIGraphic) {
    type.field("text", &UIText::text);
    type.field("fontSize", &UIText::fontSize);
    type.field("alignment", &UIText::alignment);
    type.field("bold", &UIText::bold);
    type.field("bestFit", &UIText::bestFit);
    type.field("outlineWidth", &UIText::outlineWidth);
    type.field("outlineColor", &UIText::outlineColor);
}

}  // namespace bh
