#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/Enums.h"

class ProductionArea_Base;

/// An unlockable area's lock state, remaining price and primary flags. Unlocking itself comes
/// with the unlock pads.
class UnlockedParameters_Base : public bh::Component {
    BH_COMPONENT(UnlockedParameters_Base)
  public:
    Status AreaStatus = Status::Locked;
    RawMaterial Production_Item = RawMaterial::None;  ///< what the area makes
    bool IsPrimaryUnlockable = false;
    bool IsPrimaryUnlocked = false;

    /// Brings the area into its saved locked or unlocked state; safe to repeat.
    virtual void Initialize() {}
};

/// A cooker's unlock parameters.
class UnlockedParameters_Cooker : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_Cooker)
  public:
    bh::Ref<ProductionArea_Base> ProductArea;  ///< the machine's output area
};
