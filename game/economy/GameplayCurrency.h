#pragma once
#include "engine/core/Component.h"

/// The cash wallet. The balance, its saving and its counter come with the wallet.
class GameplayCurrency : public bh::Component {
    BH_COMPONENT(GameplayCurrency)
  public:
    virtual void Initialize() { ++initialiseCount; }
    int initialiseCount = 0;
};
