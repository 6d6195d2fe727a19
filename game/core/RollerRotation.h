#pragma once
// A roller that spins about the chosen local axes, `speed` degrees per second (x, then y, then z).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

/// The turn of one frame, shared by both roller classes.
void spinRoller(bh::Object& o, bool x, bool y, bool z, float degrees);

class RollerRotation : public bh::Component {
    BH_COMPONENT(RollerRotation)
  public:
    bool X_Rotation = false, Y_Rotation = false, Z_Rotation = false;
    float speed = 0;  ///< degrees per second

    void Update() override;
};
