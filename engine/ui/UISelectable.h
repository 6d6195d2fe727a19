#pragma once
// UISelectable: the base of the UI's controls (button, toggle, slider, drop-down, joystick). It
// knows whether it may react (its own `interactable`, its object being active and the canvas
// groups above it) and whether the pointer hovers or holds it, and tints its target graphic for
// those states: the hover and press effect of buttons.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGraphic.h"

namespace bh {

class UISelectable : public Component {
    BH_COMPONENT(UISelectable)
  public:
    bool interactable = true;
    /// The graphic tinted by state; empty: the first graphic on this object.
    Ref<UIGraphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1.06f, 1.06f, 1.06f, 1};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};
    /// Scale the control is drawn at while held (1 for none).
    float pressedScale = 0.94f;

    /// Reacts to the pointer: interactable, enabled, on an active object, and no canvas group
    /// above it (up to a group that ignores its parents) turns interaction off.
    bool IsInteractable() const;
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    /// The tint for the current state, multiplied into the target graphic's colour when drawn.
    Color tint() const;
    UIGraphic* graphic() const;

    // The pointer, in canvas units of this control's canvas; the UI system calls these.
    virtual void pointerDown(Vec2 canvasPoint);
    virtual void pointerDrag(Vec2 canvasPoint);
    /// `inside`: released over this control, which makes it a click.
    virtual void pointerUp(Vec2 canvasPoint, bool inside);
    virtual void click() {}
    void setHovered(bool h) { hovered_ = h; }
    /// Drops a held pointer without a click (the control was hidden or disabled meanwhile).
    virtual void cancelPointer() { pressed_ = false; }

    void OnDisable() override;

  protected:
    /// The point in this control's own rectangle frame.
    Vec2 toLocal(Vec2 canvasPoint) const;

  private:
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace bh
