#pragma once
// UIImage: a sprite (by asset name; empty draws a plain rectangle of `color`) stretched over the
// object's rectangle, tinted by `color`. A Filled image shows only the `fillAmount` (0..1) part
// of itself: from the left, bottom, right or top edge (Horizontal / Vertical, by fillOrigin) or
// as a pie from the top (Radial360), for progress bars and count-down rings.
//
// Sprite names the desktop front end draws: "Icon_<RawMaterial>" for the fourteen item kinds
// (e.g. "Icon_Burger", "Icon_Coffee_Cup"), and "RoundedRect", "Circle", "Coin", "Cash", "Gear",
// "Sound_On", "Sound_Off", "Vib_On", "Vib_Off", "Close", "Lock", "Check", "Hand", "Arrow",
// "Star", "Bubble", "Play"; see docs/engine/ui.md.
#include <memory>

#include "engine/data/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UIGraphic.h"

namespace bh {

enum class UIImageType : int { Simple = 0, Filled = 3 };
enum class UIFillMethod : int { Horizontal = 0, Vertical = 1, Radial360 = 4 };

class UIImage : public UIGraphic {
    BH_COMPONENT(UIImage)
  public:
    Sprite sprite;
    UIImageType type = UIImageType::Simple;
    UIFillMethod fillMethod = UIFillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: the pie starts at the
    /// top and runs clockwise when `fillClockwise`.
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;  ///< keep the sprite square inside the rectangle
    /// A picture made at run time (a download, a video's frames); drawn instead of the sprite
    /// while set. Not a scene field.
    std::shared_ptr<Texture2D> texture;
};

}  // namespace bh
