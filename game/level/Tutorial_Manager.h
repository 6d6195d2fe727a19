#pragma once
#include "engine/core/Object.h"
#include "game/core/SceneSingleton.h"

/// The first level's guide. Its steps come with the tutorial.
class Tutorial_Manager
    : public detail::SceneSingleton<Tutorial_Manager, detail::SecondInstance::TakesThePlace> {
    BH_COMPONENT(Tutorial_Manager)
  public:
    /// The live guide: the one created last.
    static Tutorial_Manager* Instance() { return live(); }
    /// Re-evaluates the current tutorial step from its saved flags.
    virtual void Initilize_Tutorial() { ++initialiseCount; }
    int initialiseCount = 0;
    // Step reports from the carrying loop; each checks its own step flag.
    virtual void Boxes_Picked() {}
    virtual void Burger_Picked_From_Cooker() {}
    virtual void Boxes_Delivered_To_Cooker() {}
    virtual void Burger_delivered_at_Table() {}
    virtual void Coin_Picked() {}
    // Step reports from the unlock pads (level index 0 only).
    virtual void Cooker_Unlocked() {}
    virtual void Table_Unlocked() {}

    // The guide path under the player; the wallet draws it to the completion pad once the
    // balance covers the completion cost.
    virtual void ActivatePath() {}
    virtual void DeactivatePath() {}
    virtual void DrawNewPath(bh::Object* /*nextTarget*/) {}

    /// Step flag: 1 once a burger has been delivered to a table.
    static constexpr const char* DeliverBurger_To_Table_Pref = "DeliverBurger_To_Table_Pref";
};
