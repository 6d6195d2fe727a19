/*
 * Computes a keyed tag for a message body and compares two tags. The signing step runs HMAC-SHA256
 * and turns the raw 32 bytes into 44 printable base64 characters, which the comparison can then
 * take as plain strings. Nothing is kept between calls.
 */
#include "sdk/analytics/Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace ga {

std::string Signature::sign(std::string_view secretKey, std::string_view body) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secretKey.data(), static_cast<int>(secretKey.size()),
              reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    std::string bytes(reinterpret_cast<const char*>(mac), length);
    OPENSSL_cleanse(mac, sizeof mac);
    return base64(bytes);
}

bool Signature::matches(std::string_view expected, std::string_view given) {
    if (expected.size() != given.size()) return false;
    // CRYPTO_memcmp reads the same number of bytes from both sides, so the sizes must be equal by
    // here.
    return CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

std::string Signature::base64(std::string_view bytes) {
    // The extra byte holds the NUL that EVP_EncodeBlock appends: 32 bytes need 4 * 11 + 1 = 45,
    // and the resize below cuts that to 44.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

}  // namespace ga
