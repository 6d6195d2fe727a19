#pragma once
#include "engine/core/Component.h"

/// An area kind without fields or behaviour, kept for the level data.
class ProductionArea_Wood : public bh::Component {
    BH_COMPONENT(ProductionArea_Wood)
};
