#pragma once
// Marks one piece of a house part; the part shows its pieces in hierarchy order.
#include "engine/core/Component.h"

class BuildingSinglePiece : public bh::Component {
    BH_COMPONENT(BuildingSinglePiece)
};
