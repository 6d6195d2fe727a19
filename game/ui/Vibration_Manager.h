#pragma once
#include "game/core/Helper_Systems_Singleton.h"

/// The game's three haptics. Each writes its log line and plays its impact only while vibration
/// is on (UI_SettingHandler::IsViberationActive); each also plays the sound effect of its
/// moment, which the sound setting switches.
class Vibration_Manager : public Helper_Systems::Singleton<Vibration_Manager> {
    BH_COMPONENT(Vibration_Manager)
  public:
    /// The player's stack took a product.
    virtual void Light_Vib_ProductPickUp();
    /// The player's stack gave a product away.
    virtual void Rigid_Vib_DeliverProduct();
    /// A coin of a collected stack ended its launch.
    virtual void Medium_Vib_CoinCollect();
};
