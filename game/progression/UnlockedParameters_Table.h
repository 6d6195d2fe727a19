#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/progression/UnlockedParameters_Base.h"

/// A table's unlock parameters. An open table is shown and calls its first group; a locked one
/// stays hidden behind its pay pad until the last coin lands.
class UnlockedParameters_Table : public UnlockedParameters_Base {
    BH_COMPONENT(UnlockedParameters_Table)
  public:
    bh::Ref<bh::Object> table;  ///< the object carrying the Table_Base

    /// Only refreshes the price text: the level root brings the table into its state.
    void Start() override { UpdateCash(0); }
    void Initialize() override;
    void UnlockAreas() override;
};
