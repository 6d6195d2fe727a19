#pragma once
#include "engine/core/Component.h"

/// The player's carrying-capacity ladder. The ladder itself comes with the upgrades.
class Player_Upgrade_Parameters : public bh::Component {
    BH_COMPONENT(Player_Upgrade_Parameters)
  public:
    virtual void Initialize_After() {}
};
