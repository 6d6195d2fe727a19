#pragma once
// The road pack's roller: the same spin as RollerRotation, under its own name.
#include "engine/core/Component.h"

namespace Cobbleway {

class RollerRotation : public bh::Component {
    BH_COMPONENT_NAMED(RollerRotation, "Cobbleway.RollerRotation")
  public:
    bool X_Rotation = false, Y_Rotation = false, Z_Rotation = false;
    float speed = 0;  ///< degrees per second

    void Update() override;
};

}  // namespace Cobbleway
