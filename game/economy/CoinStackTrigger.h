#pragma once
// A stack of coins left on a table by a group that has eaten. Touching any of its coins starts
// the collection once: the coins burst up around the player one per frame and home in on the
// player's head; in the frame after the last launch the table is paid and calls its next group,
// and five seconds later the stack goes back to its pool with every coin reset.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/seq/Sequence.h"
#include "game/core/Enums.h"

class SingleCoinTrigger;
class Table_Base;

class CoinStackTrigger : public bh::Component {
    BH_COMPONENT(CoinStackTrigger)
  public:
    /// Seconds from the payment until the stack goes back to its pool.
    static constexpr double kRecycleSeconds = 5;

    CoinStack_Type coinStack_Type = CoinStack_Type::Small;
    float speed = 0;                 ///< seconds of a coin's launch (ReferenceManager's value)
    bh::Ref<Table_Base> table_Base;  ///< the table that placed the stack; paid when collected
    bool oneTime = true;             ///< true while the stack can be collected
    std::vector<bh::Ref<SingleCoinTrigger>> singleCoinTriggers;  ///< gathered at collection

    void Start() override;
    /// Starts the collection unless one has started; `player` is the touched coin.
    void collectCoins(bh::Object& player);
    /// The end of one coin's launch.
    void AddCashToPlayer(SingleCoinTrigger& coin);
    void Reset() { oneTime = true; }
    void destroyObjCoin();

  private:
    bh::Sequence collect(bh::Ref<bh::Object> touched);
};
