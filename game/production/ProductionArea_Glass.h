#pragma once
#include "game/production/ProductionArea_Base.h"

/// A production area with the base behaviour only.
class ProductionArea_Glass : public ProductionArea_Base {
    BH_COMPONENT(ProductionArea_Glass)
};
