#pragma once
// A world-space canvas (a pad's or a bubble's) that keeps its front toward the view: it looks
// along (own position - ReferenceManager.LookCamTarget's position) with world up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UI_LookRotation : public bh::Component {
    BH_COMPONENT(UI_LookRotation)
  public:
    void Update() override;

  private:
    // What the last turn was worked out from and gave: while the direction to the view, the
    // parent's world rotation and the local rotation are the same to the bit, the same turn
    // would be worked out again and change nothing.
    bool turned_ = false;
    bh::Vec3 away_;
    bh::Quat parentRotation_;
    bh::Quat localRotation_;
};
