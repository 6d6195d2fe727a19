#pragma once
#include "engine/core/Component.h"
#include "game/core/Enums.h"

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
