/*
 * Registers the strip's look by name; positions is left out, so the points are not registered
 * data.
 */
#include "engine/render/LineRenderer.h"

#include "engine/data/Register.h"

namespace bh {

BH_REGISTER_COMPONENT(LineRenderer) {
    type.field("width", &LineRenderer::width);
    type.field("lift", &LineRenderer::lift);
    type.field("color", &LineRenderer::color);
}

}  // namespace bh
