#pragma once
#include <cstdint>

#include "game/core/Enums.h"

/// One line of a table's order: a product kind and how many the table still needs. A line at 0
/// or below is finished; the next delivery check at the table removes it.
struct Order {
    RawMaterial rawMaterial = RawMaterial::None;
    int32_t Quantity = 0;
};
