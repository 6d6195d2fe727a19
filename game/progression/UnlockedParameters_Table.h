#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/progression/UnlockedParameters_Base.h"

/// A table's unlock parameters. Brought into its state at level start: an open table is shown
/// and calls its first group; a locked one stays hidden. Paying for it comes with the unlock
/// pads.
class UnlockedParameters_Table : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_Table)
  public:
    bh::Ref<bh::Object> table;  ///< the object carrying the Table_Base

    void Initialize() override;
};
