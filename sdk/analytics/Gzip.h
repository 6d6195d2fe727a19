#pragma once
// gzip framing (RFC 1952) of request bodies, as the collector expects with
// "Content-Encoding: gzip".
#include <cstddef>
#include <string>
#include <string_view>

namespace ga {

class Gzip {
  public:
    static std::string compress(std::string_view data);
    /// False on a stream that is not gzip, is damaged, or would exceed `limit` bytes unpacked.
    static bool decompress(std::string_view data, std::string& out, size_t limit);
};

}  // namespace ga
