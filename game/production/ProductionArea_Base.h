#pragma once
#include "engine/core/Component.h"
#include "game/core/Enums.h"

/// A station that holds items in slots and hands them to carriers one per flight. The slot
/// behaviour comes with the production areas.
class ProductionArea_Base : public bh::Component {
    BH_COMPONENT(ProductionArea_Base)
public:
    RawMaterial rawMaterial = RawMaterial::None;  ///< the kind of item the slots show
};

/// The box pile the box truck fills.
class ProductionArea_Boxes : public ProductionArea_Base {
    BH_COMPONENT(ProductionArea_Boxes)
};
