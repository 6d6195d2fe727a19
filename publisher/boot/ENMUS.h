#pragma once
#include "engine/core/Component.h"

namespace QL {

/// A marker component with no fields and no behaviour.
class ENMUS : public bh::Component {
    BH_COMPONENT_NAMED(ENMUS, "QL.ENMUS")
};

}  // namespace QL
