#pragma once
// UISystem: lays out every canvas and routes the pointer to the UI. It is a world system,
// made by the first Canvas that is enabled.
//
// Layout runs in the world's Render phase each frame (headless too, so positions can be read
// back by scripts) and again whenever the front end asks: every UI object with a RectTransform
// gets its rectangle and frame, and each canvas gets its list of elements in drawing order.
// World-space canvases that follow an object are moved to it first.
//
// Pointer positions are window pixels with the origin at the top-left corner (y down), as
// windowing systems give them. A press goes to the topmost graphic under the pointer that takes
// raycasts, then to the first object from there up to the canvas that has a selectable or a
// pointer listener. Only screen canvases take the pointer.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDropdown.h"
#include "engine/ui/UISelectable.h"

namespace bh {

class CanvasGroup;

class UISystem : public WorldSystem {
  public:
    explicit UISystem(World& world);

    /// The window size in pixels (headless: the reference resolution, 1080 x 1920).
    void setScreenSize(float width, float height);
    Vec2 screenSize() const { return screen_; }

    /// Lays out every canvas now.
    void layout();
    /// Screen canvases in drawing order (lowest sortingOrder first), after the last layout.
    const std::vector<Canvas*>& screenCanvases() const { return screenCanvases_; }
    /// World-space canvases after the last layout.
    const std::vector<Canvas*>& worldCanvases() const { return worldCanvases_; }

    /// Window pixels to a screen canvas's units and back.
    Vec2 screenToCanvas(const Canvas& c, Vec2 pixel) const;
    Vec2 canvasToScreen(const Canvas& c, Vec2 point) const;

    /// The topmost element under a window pixel that takes raycasts, or null.
    const UIElement* raycast(Vec2 pixel, Canvas** canvasOut = nullptr);

    // The pointer (one at a time: the mouse, or the first finger). Each returns true when the
    // UI took the event, so the caller does not pass it on to the world.
    bool pointerDown(Vec2 pixel);
    void pointerMove(Vec2 pixel);
    bool pointerUp(Vec2 pixel);
    bool isPointerHeld() const { return holding_; }
    /// The control the pointer went down on, while it is held.
    UISelectable* pressedSelectable() const { return pressedSelectable_.get(); }
    /// The drop-down whose list is open, if any.
    UIDropdown* openDropdown() const;

    // Book-keeping called by Canvas.
    void add(Canvas& c);
    void remove(Canvas& c);

  private:
    struct Walk;
    // The parts of an object the layout reads, found once: its first RectTransform, its first
    // CanvasGroup and the graphics that may be its first enabled one (kMany when more than two:
    // looked for each time). Kept by handle slot while the object, its component count and the
    // world's attach count are the same.
    struct Parts {
        static constexpr uint8_t kMany = 3;
        uint32_t generation = 0;
        size_t count = SIZE_MAX;
        uint64_t attached = 0;
        RectTransform* rect = nullptr;
        CanvasGroup* group = nullptr;
        UIGraphic* graphics[2] = {nullptr, nullptr};
        uint8_t graphicCount = 0;
    };
    const Parts& partsAt(const Object& o);
    void layoutCanvas(Canvas& c, uint64_t stamp);
    void visit(Walk& w, Object& o, const UIRect& parentRect, const UITransform2D& parentFrame,
               float alpha, bool interactable, bool blocks, int depth);
    /// The object that handles a press on `hit`: the first from it up to the canvas with a
    /// selectable or a pointer listener.
    Object* handlerFor(Object* hit, Canvas& canvas, UISelectable** selectable) const;
    template <class Fn>
    static void forListeners(Object& o, Fn fn);

    World& world_;
    Vec2 screen_{1080, 1920};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> screenCanvases_;
    std::vector<Canvas*> worldCanvases_;
    uint64_t stamp_ = 0;
    std::vector<uint8_t> canvasObjects_;  // by object handle slot: 1 while marked in layout()
    std::vector<Parts> parts_;            // by object handle slot

    bool holding_ = false;
    Ref<Object> pressed_;
    Ref<UISelectable> pressedSelectable_;
    Ref<Canvas> pressedCanvas_;
    Ref<UIDropdown> open_;
    int pressedOption_ = -1;
    Ref<UISelectable> hovered_;
    Ref<Object> hoveredObject_;
};

}  // namespace bh
