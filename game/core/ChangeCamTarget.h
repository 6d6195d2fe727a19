#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

/// Holds the object the player camera follows; the construction site retargets it.
class ChangeCamTarget : public bh::Component {
    BH_COMPONENT(ChangeCamTarget)
  public:
    bh::Ref<bh::Object> PlayerCamTarget;
};
