#pragma once
// The gift stack placed at a level's start until the player has picked it once: touching one of
// its coins pays 50 at once and bursts its coins to the player's head. It calls no customers and
// is not recycled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"

class SingleCoinTrigger;

class Start_Gift_Coin_Stack : public bh::Component {
    BH_COMPONENT(Start_Gift_Coin_Stack)
  public:
    /// Cash the gift pays.
    static constexpr int kGift = 50;

    float speed = 0;      ///< seconds of a coin's launch (ReferenceManager's value)
    bool oneTime = true;  ///< true until the gift is collected
    std::vector<bh::Ref<SingleCoinTrigger>> singleCoinTriggers;

    void Start() override;
    /// Pays the gift and starts the burst, once; `player` is the touched coin.
    void collectCoins(bh::Object& player);
    void AddCashToPlayer(SingleCoinTrigger& coin);
    void addCoinToPlyaerCurrency();

  private:
    bh::Sequence launchAll(bh::Ref<bh::Object> touched);
};
