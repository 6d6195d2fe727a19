#pragma once
// UIGraphic: what images and texts share: a colour (multiplied with the sprite or glyphs and
// with the canvas groups' alpha) and whether the pointer can hit it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class UIGraphic : public Component {
    BH_COMPONENT(UIGraphic)
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
};

}  // namespace bh
