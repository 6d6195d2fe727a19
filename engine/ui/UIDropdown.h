#pragma once
// UIDropdown: a closed box showing the chosen option's text in `captionText`; a click opens the
// list of options under it (each as tall as the box), a click on an option chooses it and
// closes the list, a click anywhere else closes it. The open list lies above everything else.
#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"
#include "engine/ui/UISelectable.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITransform2D.h"

namespace bh {

class UIDropdown : public UISelectable {
    BH_COMPONENT(UIDropdown)
  public:
    std::vector<std::string> options;
    int value = 0;
    Ref<UIText> captionText;
    UIEvent<int> onValueChanged;

    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    /// Chooses option `index` (clamped to the list); a change runs onValueChanged when `notify`.
    void setValue(int index, bool notify = true);
    /// Option `i`'s rectangle in the drop-down's own frame (under the box).
    UIRect optionRect(int i) const;
    /// The option under a canvas point while open, or -1.
    int optionAt(Vec2 canvasPoint) const;
    /// Refreshes the caption from the options.
    void RefreshShownValue();

    void click() override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

  private:
    bool expanded_ = false;
};

}  // namespace bh
