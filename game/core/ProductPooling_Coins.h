#pragma once
#include "game/core/ProductPooling_base.h"

/// A pool of coin stacks of one size. New stacks are made one unit above the pool object.
class ProductPooling_Coins : public ProductPooling_base {
    BH_COMPONENT(ProductPooling_Coins)
  protected:
    bh::Object* makeObject() override;
};
