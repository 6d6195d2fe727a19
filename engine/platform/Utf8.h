#pragma once
// UTF-8 checks for text that goes into JSON files: keys and values must be valid UTF-8 there.
#include <string>
#include <string_view>

namespace bh {

class Utf8 {
  public:
    /// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool isValid(std::string_view text);
    /// `text` with each ill-formed sequence replaced by U+FFFD (one per maximal bad subpart, as
    /// the Unicode standard recommends).
    static std::string repaired(std::string_view text);
};

}  // namespace bh
