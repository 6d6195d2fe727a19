// The wire format of a request: gzip bodies and the HMAC-SHA256 signature in base64.
#include <gtest/gtest.h>

#include "sdk/analytics/Annotations.h"
#include "sdk/analytics/Gzip.h"
#include "sdk/analytics/Signature.h"

namespace {

TEST(Gzip, RoundTripsAndRefusesDamage) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "{\"category\":\"design\",\"event_id\":\"x" + std::to_string(i) + "\"}";
    std::string packed = ga::Gzip::compress(text);
    // A gzip stream has at least a 10-byte header and an 8-byte trailer. Stopping here also keeps
    // the two index reads below in range.
    ASSERT_GE(packed.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1F);  // gzip magic
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8B);
    std::string back;
    ASSERT_TRUE(ga::Gzip::decompress(packed, back, 1 << 20));
    EXPECT_EQ(back, text);
    // The limit counts unpacked bytes, so one byte less than the text is enough to refuse it.
    EXPECT_FALSE(ga::Gzip::decompress(packed, back, text.size() - 1));  // over the limit
    // Half a stream has lost its end, including the trailer with checksum and length.
    EXPECT_FALSE(ga::Gzip::decompress(packed.substr(0, packed.size() / 2), back, 1 << 20));
    EXPECT_FALSE(ga::Gzip::decompress("not gzip", back, 1 << 20));
    ASSERT_TRUE(ga::Gzip::decompress(ga::Gzip::compress(""), back, 16));
    EXPECT_EQ(back, "");
}

TEST(Signature, IsBase64OfHmacSha256) {
    // RFC 4231, test case 2.
    EXPECT_EQ(ga::Signature::sign("Jefe", "what do ya want for nothing?"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    EXPECT_TRUE(ga::Signature::matches("abc", "abc"));
    EXPECT_FALSE(ga::Signature::matches("abc", "abd"));
    // A value that is only the beginning of the other must not match.
    EXPECT_FALSE(ga::Signature::matches("abc", "ab"));
    // Two bytes fill three base64 characters, and one = pads the group to four.
    EXPECT_EQ(ga::Signature::base64("ab"), "YWI=");
}

TEST(Annotations, SessionIdsAndOsVersion) {
    std::string a = ga::Annotations::newUuid(), b = ga::Annotations::newUuid();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    // In the 8-4-4-4-12 layout index 14 opens the third group (8 + 1 + 4 + 1), where the UUID
    // version stands; 4 means random.
    EXPECT_EQ(a[14], '4');
    for (char c : a) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-');
    // Up to three leading numbers are kept and the suffix is dropped; a release with no number
    // gives 0.
    EXPECT_EQ(ga::Annotations::osVersionFrom("6.1.0-18-amd64"), "linux 6.1.0");
    EXPECT_EQ(ga::Annotations::osVersionFrom("5.10"), "linux 5.10");
    EXPECT_EQ(ga::Annotations::osVersionFrom("weird"), "linux 0");
}

}  // namespace
