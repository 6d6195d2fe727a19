#pragma once
// UISlider: a value between minValue and maxValue picked by dragging across the slider's
// rectangle from left to right. It keeps its fill (stretched from the left up to the value) and
// its handle (at the value) in place by setting their anchors.
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UISelectable.h"

namespace bh {

class UISlider : public UISelectable {
    BH_COMPONENT(UISlider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    /// Clamps (and rounds with wholeNumbers); a change runs onValueChanged when `notify`.
    void setValue(float v, bool notify = true);
    /// The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);
    /// Stores a value as loaded from scene data; it is brought into range on the first frame,
    /// once the range itself is known.
    void setLoadedValue(float v) { value_ = v; }

    void pointerDown(Vec2 canvasPoint) override;
    void pointerDrag(Vec2 canvasPoint) override;
    void Start() override;

  private:
    void dragTo(Vec2 canvasPoint);
    void place();
    float value_ = 0;
};

}  // namespace bh
