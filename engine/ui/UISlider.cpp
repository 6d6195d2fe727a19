/*
 * Maps pointer positions to a value and the value to the anchors of the fill and handle. Presses
 * and drags go through dragTo and setNormalizedValue to setValue, which limits the value, moves
 * the visuals and then notifies.
 */
#include "engine/ui/UISlider.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/data/Register.h"

namespace bh {

void UISlider::Start() {
    // Brings the loaded value into range without telling listeners, as nobody has moved the
    // slider.
    setValue(value_, false);
    place();
}

float UISlider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void UISlider::setNormalizedValue(float t, bool notify) {
    setValue(lerp(minValue, maxValue, clamp01(t)), notify);
}

void UISlider::setValue(float v, bool notify) {
    // std::clamp needs ordered bounds, so a reversed range is sorted here. NaN would pass through
    // the clamp, hence the finite test before it.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    place();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void UISlider::place() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        // Both anchors share one x, so the handle sits at a point instead of stretching like the
        // fill.
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
    }
}

void UISlider::dragTo(Vec2 canvasPoint) {
    const RectTransform* rt = object().getComponent<RectTransform>();
    if (!rt || rt->rect().width <= 0) return;
    Vec2 p = toLocal(canvasPoint);
    // With the rectangle's x at -100 and width 200, a local x of 50 gives 0.75, or 7.5 on a 0 to
    // 10 range.
    setNormalizedValue((p.x - rt->rect().x) / rt->rect().width);
}

void UISlider::pointerDown(Vec2 canvasPoint) {
    UISelectable::pointerDown(canvasPoint);
    if (IsInteractable()) dragTo(canvasPoint);
}

void UISlider::pointerDrag(Vec2 canvasPoint) {
    if (isPressed() && IsInteractable()) dragTo(canvasPoint);
}

BH_REGISTER_COMPONENT_BASE(UISlider, UISelectable) {
    type.field("minValue", &UISlider::minValue);
    type.field("maxValue", &UISlider::maxValue);
    type.field("wholeNumbers", &UISlider::wholeNumbers);
    type.field("fillRect", &UISlider::fillRect);
    type.field("handleRect", &UISlider::handleRect);
    type.property<float>("value", &UISlider::value, &UISlider::setLoadedValue);
}

}  // namespace bh
