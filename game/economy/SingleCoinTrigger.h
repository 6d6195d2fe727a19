#pragma once
#include "engine/core/Component.h"

/// One coin of a coin stack. Its collection behaviour comes with the coin stacks.
class SingleCoinTrigger : public bh::Component {
    BH_COMPONENT(SingleCoinTrigger)
  public:
    /// Puts the coin back to its place in the stack.
    virtual void Reset() {}
};
