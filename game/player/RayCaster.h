#pragma once
// A ray probe: from Orign's position along Orign's forward direction, at most RayLength long.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

class RayCaster : public bh::Component {
    BH_COMPONENT(RayCaster)
  public:
    bh::Ref<bh::Object> Orign;
    float RayLength = 0;               ///< metres
    uint32_t Interactable_Layers = 0;  ///< layer mask: bit n stands for layer n
    bool isHitting = false;            ///< the result of the last cast
    bh::RaycastHit hit;                ///< the last hit (its collider lasts until frame end)

    /// Casts the ray against Interactable_Layers; stores the hit, sets isHitting and returns it.
    /// Without an origin nothing is hit.
    bool CastRay();
};
