#pragma once
// The player's upgrade pad: paying it raises how many items the player carries.
#include "engine/core/Handle.h"
#include "game/progression/Upgrade_System_Base.h"

class Player_Upgrade_Parameters;
class ItemReciver_InPlayer;

class Player_Upgrade_System : public Upgrade_System_Base {
    BH_COMPONENT(Player_Upgrade_System)
  public:
    bh::Ref<Player_Upgrade_Parameters> player_Upgrade_Parameters;
    bh::Ref<ItemReciver_InPlayer>
        item_receiver_in_Player;  ///< the carried stack whose capacity the ladder sets

    UpgradeLadder_Base* ladder() const override;
    /// The stack carries as many items as the current step allows.
    void SetPlayerRecevingCapacity();

  protected:
    void prepare() override;
    void completed() override;
    void saveRemaining() override;
};
