/*
 * Keeps the open flag, the chosen index and the caption, and places the options by arithmetic from
 * the box's last layout. A click here only toggles the list; choosing goes through setValue, which
 * leaves the open flag alone.
 */
#include "engine/ui/UIDropdown.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/ui/RectTransform.h"

namespace bh {

void UIDropdown::Show() {
    if (IsInteractable() && !options.empty()) expanded_ = true;
}

void UIDropdown::click() {
    if (expanded_)
        Hide();
    else
        Show();
}

void UIDropdown::OnDisable() {
    UISelectable::OnDisable();
    expanded_ = false;
}

void UIDropdown::setValue(int index, bool notify) {
    int n = static_cast<int>(options.size());
    int v = n == 0 ? 0 : std::clamp(index, 0, n - 1);
    bool changed = v != value;
    value = v;
    // Runs even when the index is unchanged, and before the listeners, so they find the caption
    // already updated.
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value);
}

void UIDropdown::RefreshShownValue() {
    UIText* t = captionText.get();
    if (!t) return;
    if (value >= 0 && value < static_cast<int>(options.size()))
        t->text = options[value];
    else
        t->text.clear();
}

UIRect UIDropdown::optionRect(int i) const {
    const RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return {};
    const UIRect& r = rt->rect();
    // With y pointing up, lower rows subtract: for r.y -20 and height 40, option 0 starts at -60
    // and option 1 at -100.
    return {r.x, r.y - static_cast<float>(i + 1) * r.height, r.width, r.height};
}

int UIDropdown::optionAt(Vec2 canvasPoint) const {
    if (!expanded_) return -1;
    Vec2 p = toLocal(canvasPoint);
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionRect(i).contains(p)) return i;
    return -1;
}

BH_REGISTER_COMPONENT_BASE(UIDropdown, UISelectable) {
    type.field("options", &UIDropdown::options);
    type.field("value", &UIDropdown::value);
    type.field("captionText", &UIDropdown::captionText);
}

}  // namespace bh
