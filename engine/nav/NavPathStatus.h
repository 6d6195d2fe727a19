#pragma once
#include <cstdint>

namespace bh {

/// How far a path gets toward its destination.
enum class NavPathStatus : uint8_t {
    Complete,  ///< it ends at the destination (or the nearest mesh point to it)
    Partial,   ///< the destination cannot be reached; the path ends as near to it as it can
    Invalid,   ///< no path: no mesh, or no mesh near the start or the destination
};

}  // namespace bh
