#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

/// A gather-able copy of a piece of furniture or a machine, thrown out of the start truck.
class GatherAble_Obj : public bh::Component {
    BH_COMPONENT(GatherAble_Obj)
  public:
    bh::Vec3 InitalScale;
    void Initialize() { InitalScale = object().lossyScale(); }
};
