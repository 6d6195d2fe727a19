#pragma once
// RectTransform: the rectangle of a UI object, laid out against its parent's rectangle the way
// mobile UI toolkits do it. Units are canvas units: a screen canvas is 1080 x 1920 of them in
// the portrait reference frame (engine/ui/Canvas.h). The y axis points up; anchors (0, 0) are
// the parent's lower-left corner and (1, 1) its upper-right.
//
//   anchor point = parent rect at lerp(anchorMin, anchorMax, pivot)
//   size         = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot        = anchor point + anchoredPosition + the object's localPosition (x, y)
//
// The object's localScale (x, y) and its rotation about z apply around the pivot and pass on to
// the children, so tweens of an object's scale or local position move its UI as well. The UI
// system (engine/ui/UISystem.h) lays every canvas out once per frame and stores the result here.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UITransform2D.h"

namespace bh {

class Canvas;

class RectTransform : public Component {
    BH_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// Anchors, pivot and offsets for a rectangle that fills its parent (inset by `margin`).
    void stretch(float margin = 0);

    // Results of the last layout.
    /// The rectangle in the object's own frame, whose origin is the pivot.
    const UIRect& rect() const { return rect_; }
    /// From the object's own frame to its canvas's frame.
    const UITransform2D& toCanvas() const { return toCanvas_; }
    /// The bounding box of the rectangle in the canvas's frame.
    UIRect canvasRect() const;
    Vec2 canvasPivot() const { return toCanvas_.apply({0, 0}); }
    bool containsCanvasPoint(Vec2 p) const;
    /// The canvas it was laid out in, or null when it was not laid out last frame.
    Canvas* canvas() const;
    /// The layout of one element from its parent's rectangle and frame (the UI system's step).
    void layoutIn(const UIRect& parentRect, const UITransform2D& parentToCanvas, Canvas* canvas,
                  uint64_t stamp);
    /// Sets this element's frame directly (a canvas root).
    void setLayout(const UIRect& rect, const UITransform2D& toCanvas, Canvas* canvas,
                   uint64_t stamp);
    uint64_t layoutStamp() const { return stamp_; }

  private:
    UIRect rect_;
    UITransform2D toCanvas_;
    Canvas* canvas_ = nullptr;
    uint64_t stamp_ = 0;
};

}  // namespace bh
