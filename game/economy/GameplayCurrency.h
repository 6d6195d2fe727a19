#pragma once
#include "engine/core/Component.h"

/// The cash wallet. The balance, its saving and its counter come with the wallet.
class GameplayCurrency : public bh::Component {
    BH_COMPONENT(GameplayCurrency)
  public:
    virtual void Initialize() { ++initialiseCount; }
    /// Earns `amount` cash (the tables pay their groups through it).
    virtual void AddCash(int amount) { CashAmount += amount; }
    int initialiseCount = 0;
    int CashAmount = 0;  ///< the balance
};
