#pragma once
// Light: the scene's directional light (sun). It shines along its object's forward direction;
// the first active one is used. Ambient light is a blend from ground colour (facing down) to
// sky colour (facing up).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class Light : public Component {
    BH_COMPONENT(Light)
  public:
    Color color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.55f;  ///< 0: no darkening in shadow, 1: only ambient light remains
    Color ambientSky{0.62f, 0.66f, 0.75f, 1};
    Color ambientGround{0.45f, 0.38f, 0.33f, 1};
};

}  // namespace bh
