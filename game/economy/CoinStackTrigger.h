#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/core/Enums.h"

class Table_Base;

/// A stack of coins left on a table. Its collection behaviour comes with the coin stacks.
class CoinStackTrigger : public bh::Component {
    BH_COMPONENT(CoinStackTrigger)
  public:
    CoinStack_Type coinStack_Type = CoinStack_Type::Small;
    bool oneTime = true;             ///< true while the stack can be collected
    bh::Ref<Table_Base> table_Base;  ///< the table that placed the stack; paid when collected
};
