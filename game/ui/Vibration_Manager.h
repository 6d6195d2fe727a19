#pragma once
#include "game/core/Helper_Systems_Singleton.h"

/// The game's three haptics. Playing them comes with the game panels and settings.
class Vibration_Manager : public Helper_Systems::Singleton<Vibration_Manager> {
    BH_COMPONENT(Vibration_Manager)
  public:
    virtual void Light_Vib_ProductPickUp() {}
    virtual void Rigid_Vib_DeliverProduct() {}
    virtual void Medium_Vib_CoinCollect() {}
};
