#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"
#include "game/core/Enums.h"

/// Marks a scene object as a carryable item of a kind (products, boxes, bricks).
class Item : public bh::Component {
    BH_COMPONENT(Item)
  public:
    RawMaterial rawMaterial = RawMaterial::None;
    bh::Vec3 iniscale;  ///< local scale captured on the first frame

    void Start() override;
    /// Scale punch played when the item lands or its stack shakes; always starts from iniscale.
    void PUSHSCALE();

  private:
    bh::TweenHandle punch_;  // the running punch, replaced by the next one
};
