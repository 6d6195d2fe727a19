#pragma once
// UIJoystick: the touch joystick of the touch-control area. A press anywhere in the area puts
// the joystick's base there; dragging moves the knob up to `range` canvas units from the base,
// and `value` is the knob's offset as a fraction of that (length at most 1; x right, y up).
// Releasing brings it back to 0. The front end feeds `value` into the "Horizontal" and
// "Vertical" axes and draws the base and knob while a drag lasts.
#include "engine/core/Math.h"
#include "engine/ui/UISelectable.h"

namespace bh {

class UIJoystick : public UISelectable {
    BH_COMPONENT(UIJoystick)
  public:
    UIJoystick() { pressedScale = 1.0f; }

    float range = 150.0f;  ///< canvas units from base to knob at full tilt

    Vec2 value() const { return value_; }
    bool isDragging() const { return dragging_; }
    /// Where the base and knob are, in canvas units (valid while dragging).
    Vec2 basePosition() const { return base_; }
    Vec2 knobPosition() const { return base_ + value_ * range; }

    void pointerDown(Vec2 canvasPoint) override;
    void pointerDrag(Vec2 canvasPoint) override;
    void pointerUp(Vec2 canvasPoint, bool inside) override;
    void cancelPointer() override;
    void OnDisable() override;

  private:
    Vec2 base_;
    Vec2 value_;
    bool dragging_ = false;
};

}  // namespace bh
