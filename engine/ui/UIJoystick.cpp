/*
 * Turns a held pointer into a direction vector: a press sets the base, drags measure from it, and
 * release, cancel or disabling zeroes the value.
 */
#include "engine/ui/UIJoystick.h"

#include "engine/data/Register.h"

namespace bh {

void UIJoystick::pointerDown(Vec2 p) {
    UISelectable::pointerDown(p);
    if (!IsInteractable()) return;
    dragging_ = true;
    base_ = p;
    value_ = {};
}

void UIJoystick::pointerDrag(Vec2 p) {
    if (!dragging_) return;
    if (!IsInteractable()) {
        cancelPointer();
        return;
    }
    // A range below 1 divides as 1, so zero is harmless. With range 150, a drag of (300, 0) gives
    // (2, 0), cut back to (1, 0).
    Vec2 d = (p - base_) * (1.0f / std::max(range, 1.0f));
    float len = d.length();
    value_ = len > 1.0f ? d * (1.0f / len) : d;
}

void UIJoystick::pointerUp(Vec2 p, bool inside) {
    UISelectable::pointerUp(p, inside);
    dragging_ = false;
    value_ = {};
}

void UIJoystick::cancelPointer() {
    UISelectable::cancelPointer();
    dragging_ = false;
    value_ = {};
}

void UIJoystick::OnDisable() {
    UISelectable::OnDisable();
    dragging_ = false;
    value_ = {};
}

BH_REGISTER_COMPONENT_BASE(UIJoystick, UISelectable) {
    type.field("range", &UIJoystick::range);
}

}  // namespace bh
