/*
 * Registers the image's data fields and the names of its two enums, with UIGraphic as the
 * registered base.
 */
#include "engine/ui/UIImage.h"

#include "engine/data/Register.h"

namespace bh {

// The numbers repeat the enumerators' values in the header, gaps included: Filled is 3, not 1.
BH_REGISTER_ENUM(UIImageType, {{"Simple", 0}, {"Filled", 3}});
BH_REGISTER_ENUM(UIFillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}});

BH_REGISTER_COMPONENT_BASE(UIImage, UIGraphic) {
    type.field("sprite", &UIImage::sprite);
    type.field("type", &UIImage::type);
    type.field("fillMethod", &UIImage::fillMethod);
    type.field("fillOrigin", &UIImage::fillOrigin);
    type.field("fillClockwise", &UIImage::fillClockwise);
    type.field("fillAmount", &UIImage::fillAmount);
    type.field("preserveAspect", &UIImage::preserveAspect);
}

}  // namespace bh
