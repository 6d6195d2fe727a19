#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/Helper_Systems_Singleton.h"
#include "game/progression/UnlockedParameters_Base.h"

/// The per-level progress holder. Reading and writing the progress files comes with progress
/// persistence; until then the reads keep the level data's state.
class LevelDataHolder_ForDatabase : public Helper_Systems::Singleton<LevelDataHolder_ForDatabase> {
    BH_COMPONENT(LevelDataHolder_ForDatabase)
  public:
    std::vector<bh::Ref<UnlockedParameters_Base>> unlockedParameters_Bases_of_Level;

    virtual void ReadData_Unlcok() {}
    virtual void ReadData_Upgrade() {}
    virtual void ReadData_Player_Upgrade() {}
    virtual void ReadData_Waiter_Upgrade() {}
    virtual void ReadData_Worker_Upgrade() {}
    /// Writes the production areas' upgrade records (called after every shelf-count change).
    virtual void Save_UgradePrems() {}
};
