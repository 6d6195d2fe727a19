/*
 * Maps infinite floats to fixed text and back; matching is exact, so "+inf", "Inf" or padded text
 * is refused, and NaN gets no name.
 */
#include "engine/core/FloatText.h"

#include <cmath>
#include <limits>

namespace bh::floatText {

const char* infinityName(float f) {
    if (!std::isinf(f)) return nullptr;
    return f > 0 ? "inf" : "-inf";
}

bool parseInfinity(std::string_view text, float& out) {
    if (text == "inf")
        out = std::numeric_limits<float>::infinity();
    else if (text == "-inf")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

}  // namespace bh::floatText
