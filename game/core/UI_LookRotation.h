#pragma once
// A world-space canvas (a pad's or a bubble's) that keeps its front toward the view: it looks
// along (own position - ReferenceManager.LookCamTarget's position) with world up.
#include "engine/core/Component.h"

class UI_LookRotation : public bh::Component {
    BH_COMPONENT(UI_LookRotation)
  public:
    void Update() override;
};
