#pragma once
#include "engine/core/Component.h"

/// A marker without fields or behaviour, kept for the level data.
class ProductArea_TriggerInteraction : public bh::Component {
    BH_COMPONENT(ProductArea_TriggerInteraction)
};
