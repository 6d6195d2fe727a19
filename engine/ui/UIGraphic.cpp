/*
 * Makes the graphic's colour and pointer flag available as named data fields.
 */
#include "engine/ui/UIGraphic.h"

#include "engine/data/Register.h"

namespace bh {

BH_REGISTER_COMPONENT(UIGraphic) {
    type.field("color", &UIGraphic::color);
    type.field("raycastTarget", &UIGraphic::raycastTarget);
}

}  // namespace bh
