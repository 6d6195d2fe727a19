#pragma once
// The request signature: base64 of HMAC-SHA256 over the exact body bytes sent, keyed with the
// secret key. Sent as the whole "Authorization" header value.
#include <string>
#include <string_view>

namespace ga {

class Signature {
  public:
    static std::string sign(std::string_view secretKey, std::string_view body);
    /// Compares in time independent of where the values differ.
    static bool matches(std::string_view expected, std::string_view given);
    static std::string base64(std::string_view bytes);
};

}  // namespace ga
