#pragma once
#include "engine/core/Component.h"

/// A carrier's stack of items (the player, the staff, the box truck) and the hand-over protocol
/// between a stack and a station. The carrying behaviour comes with the carried stacks.
class ProductReciever_Base : public bh::Component {
    BH_COMPONENT(ProductReciever_Base)
};
