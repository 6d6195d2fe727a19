#pragma once
// Canvas: the root of a tree of UI objects. A screen canvas covers the window and is laid out in
// a portrait reference frame of `referenceResolution` canvas units (1080 x 1920), scaled to the
// window between fitting its width and its height by `matchWidthOrHeight` (0 width, 1 height,
// 0.5 the geometric mean), so the same layout fits any window. Screen canvases are drawn over
// the scene in `sortingOrder`, then hierarchy order (later siblings on top).
//
// A world-space canvas lies in its object's local x-y plane at its object's transform (the
// object's scale turns canvas units into metres, e.g. 0.01 for 100 units a metre) and reads from
// its -z side; its own RectTransform gives its size. With `follow` it keeps at `followOffset`
// from that object; with `billboard` it turns to face the camera when drawn.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bh {

class RectTransform;
class UIGraphic;

enum class CanvasRenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

/// One UI object of a canvas, in drawing order, as the last layout found it.
struct UIElement {
    Object* object = nullptr;
    RectTransform* rect = nullptr;
    UIGraphic* graphic = nullptr;  ///< the first enabled graphic on the object, if any
    float alpha = 1;               ///< product of the canvas groups above it
    bool interactable = true;      ///< no canvas group above it forbids interaction
    bool blocksRaycasts = true;    ///< no canvas group above it lets the pointer through
    int depth = 0;                 ///< levels below the canvas object
};

class Canvas : public Component {
    BH_COMPONENT(Canvas)
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    Ref<Object> follow;
    Vec3 followOffset;
    bool billboard = false;

    bool isScreenSpace() const { return renderMode != CanvasRenderMode::WorldSpace; }
    /// Window pixels per canvas unit (screen canvases), after the last layout.
    float scaleFactor() const { return scaleFactor_; }
    /// The canvas's size in canvas units after the last layout.
    Vec2 size() const { return size_; }
    /// The UI objects in drawing order after the last layout.
    const std::vector<UIElement>& elements() const { return elements_; }

    /// The scale a screen canvas gets in a window of `width` x `height` pixels.
    float scaleFor(float width, float height) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class UISystem;
    float scaleFactor_ = 1;
    Vec2 size_;
    std::vector<UIElement> elements_;
};

}  // namespace bh
