// UTF-8 checks used before text goes into JSON files.
#include "engine/platform/Utf8.h"

#include <gtest/gtest.h>

using bh::Utf8;

// Checks that valid UTF-8 passes through unchanged, that broken bytes become U+FFFD, and that
// repaired text is itself valid.
TEST(Utf8, ValidityAndRepairFollowTheStandard) {
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        const char* name;
        std::string in;
        bool valid;
        std::string repaired;
    };
    // The number of replacements matters. E6 BC is a good start of a three-byte character, so the
    // pair gives one. In E0 80 AF the 80 may not follow E0, so no two bytes belong together and
    // each gives its own: three in all.
    const Case cases[] = {
        {"ascii", "Cash_pref", true, "Cash_pref"},
        {"empty", "", true, ""},
        {"two to four bytes", "é漢🍔", true, "é漢🍔"},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
        {"lone continuation", "a\x80z", false, "a" + R + "z"},
        {"truncated at end", "ab\xE6\xBC", false, "ab" + R},
        {"truncated before ascii", "\xE6\xBCz", false, R + "z"},
        {"overlong two bytes", "\xC0\xAF", false, R + R},
        {"overlong three bytes", "\xE0\x80\xAF", false, R + R + R},
        {"surrogate", "\xED\xA0\x80", false, R + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, R + R + R + R},
        {"invalid lead", "\xFF\xFE", false, R + R},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::isValid(c.in), c.valid) << c.name;
        EXPECT_EQ(Utf8::repaired(c.in), c.repaired) << c.name;
        EXPECT_TRUE(Utf8::isValid(Utf8::repaired(c.in))) << c.name;
    }
}
