#pragma once
// Makes everything within `Raidius` metres of `TargetPOs` fall: every physics step each collider
// there gets a rigid body on its object and is switched off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace bh {
class Collider;
}

class Flor : public bh::Component {
    BH_COMPONENT(Flor)
  public:
    bh::Ref<bh::Object> TargetPOs;
    float Raidius = 0;  ///< metres

    void FixedUpdate() override;

  private:
    std::vector<bh::Collider*> found_;
};
