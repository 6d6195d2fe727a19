#pragma once
// CanvasGroup: fades a UI subtree (alpha multiplies down the tree) and can make it ignore the
// pointer: with `interactable` false its selectables do not react, with `blocksRaycasts` false
// the pointer passes through its graphics to whatever lies below.
#include "engine/core/Component.h"

namespace bh {

class CanvasGroup : public Component {
    BH_COMPONENT(CanvasGroup)
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    /// Starts afresh instead of combining with the groups above.
    bool ignoreParentGroups = false;
};

}  // namespace bh
