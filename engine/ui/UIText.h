#pragma once
// UIText: text in the object's rectangle, in the project's TrueType font, `fontSize` canvas units
// high per line, placed by `alignment`; '\n' breaks lines. With `bestFit` the size shrinks until
// the longest line fits the rectangle's width. Texts let the pointer through unless
// `raycastTarget` is set.
#include <string>

#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIGraphic.h"

namespace bh {

class UIText : public UIGraphic {
    BH_COMPONENT(UIText)
  public:
    UIText() { raycastTarget = false; }

    std::string text;
    float fontSize = 48.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = true;
    bool bestFit = false;
    float outlineWidth = 0.0f;  ///< canvas units; 0 for none
    Color outlineColor{0.1f, 0.08f, 0.06f, 0.85f};
};

}  // namespace bh
