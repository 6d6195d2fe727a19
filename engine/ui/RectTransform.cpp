/*
 * Turns anchors, pivot and offsets into a rectangle around the pivot and a transform to the
 * canvas, then answers box and hit queries from that stored result. A parent has to be laid out
 * before its children, because layoutIn takes the parent's rectangle and frame as input. Changed
 * fields show in the queries only after the next layout.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "engine/ui/Canvas.h"

namespace bh {

void RectTransform::stretch(float margin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    // Full anchors make the size parent size plus sizeDelta: a margin of 10 in a parent 200 wide
    // leaves 180.
    sizeDelta = {-2 * margin, -2 * margin};
}

void RectTransform::layoutIn(const UIRect& p, const UITransform2D& parentToCanvas, Canvas* canvas,
                             uint64_t stamp) {
    float w = p.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
    float h = p.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
    Vec2 anchor{p.x + p.width * lerp(anchorMin.x, anchorMax.x, pivot.x),
                p.y + p.height * lerp(anchorMin.y, anchorMax.y, pivot.y)};
    const Object& o = object();
    Vec2 at = anchor + anchoredPosition + Vec2{o.localPosition.x, o.localPosition.y};
    float turn = o.localRotation == Quat::identity() ? 0.0f : o.localEulerAngles().z;
    UITransform2D local = UITransform2D::rotationScale(turn, {o.localScale.x, o.localScale.y});
    local.tx = at.x;
    local.ty = at.y;
    // The origin is the pivot, so scale and turn act around it: width 200 with pivot.x 0.25 spans
    // -50 to 150.
    setLayout({-pivot.x * w, -pivot.y * h, w, h}, parentToCanvas * local, canvas, stamp);
}

void RectTransform::setLayout(const UIRect& rect, const UITransform2D& toCanvas, Canvas* canvas,
                              uint64_t stamp) {
    rect_ = rect;
    toCanvas_ = toCanvas;
    canvas_ = canvas;
    stamp_ = stamp;
}

Canvas* RectTransform::canvas() const {
    return canvas_;
}

UIRect RectTransform::canvasRect() const {
    // Under rotation any corner can be the outermost, so all four are mapped before taking the
    // extremes.
    Vec2 c[4] = {toCanvas_.apply(rect_.min()), toCanvas_.apply({rect_.x + rect_.width, rect_.y}),
                 toCanvas_.apply(rect_.max()), toCanvas_.apply({rect_.x, rect_.y + rect_.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::containsCanvasPoint(Vec2 p) const {
    UITransform2D inv;
    // A transform without an inverse, such as one with zero scale, contains no point.
    if (!toCanvas_.inverse(inv)) return false;
    return rect_.contains(inv.apply(p));
}

BH_REGISTER_COMPONENT(RectTransform) {
    type.field("anchorMin", &RectTransform::anchorMin);
    type.field("anchorMax", &RectTransform::anchorMax);
    type.field("pivot", &RectTransform::pivot);
    type.field("anchoredPosition", &RectTransform::anchoredPosition);
    type.field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace bh
