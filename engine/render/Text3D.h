#pragma once
// Text3D: a line (or lines, split at '\n') of text standing in the scene: the "MAX" label over a
// full stack, the price on a pay pad. The text lies in the object's local x-y plane and reads
// correctly from its -z side (turn the object 90 degrees about x to lay it flat, readable from a
// camera above and behind). With `billboard` it turns to face the camera instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace bh {

class Text3D : public Component {
    BH_COMPONENT(Text3D)
  public:
    std::string text;
    float fontSize = 0.5f;  ///< height of one line in metres, before the object's scale
    Color color{1, 1, 1, 1};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float outlineWidth = 0.08f;  ///< as a fraction of fontSize; 0 for none
    Color outlineColor{0.15f, 0.1f, 0.08f, 0.9f};
    bool billboard = false;
};

}  // namespace bh
