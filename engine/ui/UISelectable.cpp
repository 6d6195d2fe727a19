/*
 * Keeps the hover and press state shared by the controls and derives from it whether they react,
 * how they are tinted and when a press becomes a click. A click needs pointerDown first, then
 * pointerUp inside while still interactable.
 */
#include "engine/ui/UISelectable.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace bh {

bool UISelectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Walks from this object to the root, so a group on the control itself counts too. A disabled
    // group is skipped altogether, including its ignoreParentGroups.
    for (const Object* o = &object(); o; o = o->parent()) {
        const CanvasGroup* g = o->getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

UIGraphic* UISelectable::graphic() const {
    if (UIGraphic* g = targetGraphic.get()) return g;
    return object().getComponent<UIGraphic>();
}

Color UISelectable::tint() const {
    // The order sets priority: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable()) return disabledColor;
    if (pressed_) return pressedColor;
    if (hovered_) return highlightedColor;
    return normalColor;
}

void UISelectable::pointerDown(Vec2) {
    pressed_ = true;
}
void UISelectable::pointerDrag(Vec2) {}
void UISelectable::pointerUp(Vec2, bool inside) {
    // The flag is cleared before click() runs, so click code sees the control as released. After a
    // cancel or disable it is already false and no click follows.
    bool was = pressed_;
    pressed_ = false;
    if (was && inside && IsInteractable()) click();
}

void UISelectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
}

Vec2 UISelectable::toLocal(Vec2 canvasPoint) const {
    const RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt) return canvasPoint;
    UITransform2D inv;
    rt->toCanvas().inverse(inv);
    return inv.apply(canvasPoint);
}

BH_REGISTER_COMPONENT(UISelectable) {
    type.field("interactable", &UISelectable::interactable);
    type.field("targetGraphic", &UISelectable::targetGraphic);
    type.field("normalColor", &UISelectable::normalColor);
    type.field("highlightedColor", &UISelectable::highlightedColor);
    type.field("pressedColor", &UISelectable::pressedColor);
    type.field("disabledColor", &UISelectable::disabledColor);
    type.field("pressedScale", &UISelectable::pressedScale);
}

}  // namespace bh
