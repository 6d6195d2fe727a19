#pragma once
#include "engine/core/Component.h"

/// An empty marker component on simple tables.
class Table_Simple : public bh::Component {
    BH_COMPONENT(Table_Simple)
};
