#pragma once
#include "engine/core/Component.h"

/// An empty base marker of customer characters.
class Customer_Base : public bh::Component {
    BH_COMPONENT(Customer_Base)
};
