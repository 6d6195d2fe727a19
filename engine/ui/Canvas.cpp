/*
 * Works out how window pixels map to canvas units, and joins or leaves the world's UISystem as the
 * component is enabled or disabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/ui/UISystem.h"

namespace bh {

float Canvas::scaleFor(float width, float height) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0)
        return 1.0f;
    // Blending logarithms makes opposite ratios cancel: twice the reference width and half its
    // height give 1 and -1, so a match of 0.5 yields scale 1.
    float lw = std::log2(width / referenceResolution.x);
    float lh = std::log2(height / referenceResolution.y);
    return std::exp2(lerp(lw, lh, clamp01(matchWidthOrHeight)));
}

void Canvas::OnEnable() {
    world().system<UISystem>().add(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().findSystem<UISystem>()) ui->remove(*this);
    // The elements hold raw object pointers, so none are kept once the canvas has left the system.
    elements_.clear();
}

BH_REGISTER_ENUM(CanvasRenderMode,
                 {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}});

BH_REGISTER_COMPONENT(Canvas) {
    type.field("renderMode", &Canvas::renderMode);
    type.field("sortingOrder", &Canvas::sortingOrder);
    type.field("referenceResolution", &Canvas::referenceResolution);
    type.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    type.field("follow", &Canvas::follow);
    type.field("followOffset", &Canvas::followOffset);
    type.field("billboard", &Canvas::billboard);
}

}  // namespace bh
