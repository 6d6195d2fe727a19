#pragma once
// A flying UI cash object: it moves in a straight line to `targetPos` in a third of a second and
// is then destroyed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/seq/Sequence.h"

class CashMovement_Animation : public bh::Component {
    BH_COMPONENT(CashMovement_Animation)
  public:
    bh::Vec3 targetPos;  ///< world position the object flies to; level data

    /// Starts the flight from where the object is now.
    void MoveAnimation();
    /// Does nothing: the target is level data.
    void Set_TargetPos(bh::Vec3 /*pos*/) {}

  private:
    bh::Sequence move();
};
