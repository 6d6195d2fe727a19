#pragma once
#include "engine/core/Handle.h"
#include "game/progression/UnlockedParameters_Base.h"

class ProductionArea_Base;

/// A cooker's unlock parameters.
class UnlockedParameters_Cooker : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_Cooker)
  public:
    bh::Ref<ProductionArea_Base> ProductArea;  ///< the machine's output area
};
