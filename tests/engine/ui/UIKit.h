#pragma once
// Builds small canvases for the UI tests: a screen canvas in the 1080 x 1920 reference frame
// with rectangles, images and controls placed by anchors.
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISystem.h"

namespace uikit {

struct Kit {
    bh::World world;
    bh::Object* canvas = nullptr;

    /// A screen canvas on a window of `w` x `h` pixels.
    explicit Kit(float w = 1080, float h = 1920) {
        world.beginConstruction();
        canvas = &world.createObject("Canvas");
        canvas->addComponent<bh::Canvas>();
        canvas->addComponent<bh::RectTransform>();
        world.endConstruction(canvas);
        ui().setScreenSize(w, h);
    }
    bh::UISystem& ui() { return world.system<bh::UISystem>(); }

    /// A rectangle under `parent` (the canvas when null) at `pos` from its anchor.
    bh::Object& rect(const std::string& name, bh::Vec2 anchorMin, bh::Vec2 anchorMax, bh::Vec2 pos,
                     bh::Vec2 size, bh::Object* parent = nullptr, bh::Vec2 pivot = {0.5f, 0.5f}) {
        world.beginConstruction();
        bh::Object& o = world.createObject(name, parent ? parent : canvas);
        auto* rt = o.addComponent<bh::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        rt->pivot = pivot;
        world.endConstruction(&o);
        return o;
    }
    /// A rectangle centred at canvas point `center`, with an image the pointer hits.
    bh::Object& box(const std::string& name, bh::Vec2 center, bh::Vec2 size,
                    bh::Object* parent = nullptr) {
        bh::Object& o = rect(name, {0, 0}, {0, 0}, center, size, parent);
        world.beginConstruction();
        o.addComponent<bh::UIImage>();
        world.endConstruction(&o);
        return o;
    }
    template <class T>
    T* add(bh::Object& o) {
        world.beginConstruction();
        T* c = o.addComponent<T>();
        world.endConstruction(&o);
        return c;
    }
    /// One frame, so Start runs and the layout is current.
    void frame() { world.tick(1.0 / 60.0); }

    /// Window pixel of a canvas point on this kit's screen canvas (y up to y down).
    bh::Vec2 px(bh::Vec2 canvasPoint) {
        ui().layout();
        return ui().canvasToScreen(*canvas->getComponent<bh::Canvas>(), canvasPoint);
    }
    void click(bh::Vec2 canvasPoint) {
        ui().pointerDown(px(canvasPoint));
        ui().pointerUp(px(canvasPoint));
    }
};

}  // namespace uikit
