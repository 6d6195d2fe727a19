/*
 * Registers the light's fields by name; RenderList::pickSun copies each of them into the frame's
 * sun and clamps shadowStrength to 0..1.
 */
#include "engine/render/Light.h"

#include "engine/data/Register.h"

namespace bh {

BH_REGISTER_COMPONENT(Light) {
    type.field("color", &Light::color);
    type.field("intensity", &Light::intensity);
    type.field("shadows", &Light::shadows);
    type.field("shadowStrength", &Light::shadowStrength);
    type.field("ambientSky", &Light::ambientSky);
    type.field("ambientGround", &Light::ambientGround);
}

}  // namespace bh
