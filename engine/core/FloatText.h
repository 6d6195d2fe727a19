#pragma once
// The text forms of the infinite floats, "inf" and "-inf", for the JSON files (scenes, templates,
// preferences), which have no number for them. Readers and writers share these so that every
// file spells them alike.
#include <string_view>

namespace bh::floatText {

/// "inf" or "-inf" for an infinite float, null for any other.
const char* infinityName(float f);
/// Reads "inf" or "-inf" into `out`; any other text gives false and leaves `out` alone.
bool parseInfinity(std::string_view text, float& out);

}  // namespace bh::floatText
