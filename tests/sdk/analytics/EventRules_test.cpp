// What the collector accepts in an event id, and how a name that breaks the rules is mended.
#include "sdk/analytics/EventRules.h"

#include <gtest/gtest.h>

using ga::EventRules;
using ga::ProgressionStatus;
using Verdict = ga::EventRules::Verdict;

namespace {

// One id as the game gives it, with the verdict and the id that must come out. For a refused id
// the expected result is empty.
struct DesignCase {
    const char* name;
    std::string given;
    Verdict verdict;
    std::string sent;
};
// Lets GoogleTest print the case name in place of the struct's bytes.
void PrintTo(const DesignCase& c, std::ostream* os) {
    *os << c.name;
}

class DesignIds : public ::testing::TestWithParam<DesignCase> {};

TEST_P(DesignIds, AreKeptMendedOrRefused) {
    const DesignCase& c = GetParam();
    EventRules::Outcome o = EventRules::designId(c.given);
    EXPECT_EQ(o.verdict, c.verdict) << o.reason;
    EXPECT_EQ(o.id, c.sent);
    // The mending and the strict check must agree: an id handed out as usable has to pass
    // isValidDesignId as well.
    if (o.ok()) {
        EXPECT_TRUE(EventRules::isValidDesignId(o.id)) << o.id;
    }
    // A mended id needs a reason just as a refused one does, so that the change can be explained.
    if (c.verdict != Verdict::Valid) {
        EXPECT_FALSE(o.reason.empty());
    }
}

// Exactly the longest part allowed. Alone it passes unchanged; with "bcd" added it has 67 signs
// and is cut back to these 64.
const std::string k64(64, 'a');

// A design id holds up to five parts. A sixth is joined to the fifth with an underscore, empty
// parts are left out, and an id with no part left is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignIds,
    ::testing::Values(
        DesignCase{"game_launch", "OnGameLaunch", Verdict::Valid, "OnGameLaunch"},
        DesignCase{"ad_report", "Ads:inter:applovin:requested", Verdict::Valid,
                   "Ads:inter:applovin:requested"},
        DesignCase{"all_allowed_signs", "a b-c_d.e(f)g!h?", Verdict::Valid, "a b-c_d.e(f)g!h?"},
        DesignCase{"part_of_64", k64, Verdict::Valid, k64},
        DesignCase{"part_too_long", k64 + "bcd", Verdict::Fixed, k64},
        DesignCase{"comma_and_equals", "Ads:rwd:code=204,no fill", Verdict::Fixed,
                   "Ads:rwd:code_204_no fill"},
        DesignCase{"utf8_is_one_sign", "Caf\xC3\xA9:x", Verdict::Fixed, "Caf_:x"},
        DesignCase{"six_parts_fold_into_the_fifth", "Ads:rwd:applovin:Failed_errorCode:-1:x",
                   Verdict::Fixed, "Ads:rwd:applovin:Failed_errorCode:-1_x"},
        DesignCase{"empty_part_left_out", "Ads:rwd:applovin:OnFailed_errorCode:", Verdict::Fixed,
                   "Ads:rwd:applovin:OnFailed_errorCode"},
        DesignCase{"empty", "", Verdict::Refused, ""},
        DesignCase{"only_colons", ":::", Verdict::Refused, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressionIds, CarryTheStatusAndUpToThreeParts) {
    EXPECT_EQ(EventRules::progressionId(ProgressionStatus::Complete, "LevelComplete0").id,
              "Complete:LevelComplete0");
    EXPECT_EQ(EventRules::progressionId(ProgressionStatus::Start, "w:l:s").id, "Start:w:l:s");
    // Four parts where three are allowed: "d" is joined to "c", and the status in front does not
    // count as a part.
    EventRules::Outcome folded = EventRules::progressionId(ProgressionStatus::Fail, "a:b:c:d");
    EXPECT_EQ(folded.verdict, Verdict::Fixed);
    EXPECT_EQ(folded.id, "Fail:a:b:c_d");
    EXPECT_TRUE(EventRules::isValidProgressionId(folded.id));
    EXPECT_FALSE(EventRules::progressionId(ProgressionStatus::Undefined, "x").ok());
    EXPECT_FALSE(EventRules::progressionId(ProgressionStatus::Start, "").ok());
}

// The strict check wants a known status followed by one to three parts, so a bare "Start" fails,
// and so does one with four.
TEST(ProgressionIds, StrictCheckWantsAKnownStatus) {
    EXPECT_TRUE(EventRules::isValidProgressionId("Start:OnLevelStart"));
    EXPECT_FALSE(EventRules::isValidProgressionId("Begin:OnLevelStart"));
    EXPECT_FALSE(EventRules::isValidProgressionId("Start"));
    EXPECT_FALSE(EventRules::isValidProgressionId("Start:a:b:c:d"));
}

TEST(EventRulesText, CutsOnACharacterBoundaryAndChecksKeys) {
    // The accented letter takes bytes 3 and 4. A limit of 3 would split it, so the whole letter
    // goes and two bytes remain.
    EXPECT_EQ(EventRules::cutUtf8("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(EventRules::cutUtf8("abc", 8), "abc");
    EXPECT_TRUE(EventRules::isValidGameKey(std::string(32, 'A')));
    EXPECT_FALSE(EventRules::isValidGameKey(std::string(31, 'A')));
    // The length of 40 is right here; the hyphen alone makes the key invalid.
    EXPECT_FALSE(EventRules::isValidSecretKey(std::string(39, 'a') + "-"));
    EXPECT_TRUE(EventRules::isValidSecretKey(std::string(40, '7')));
    EXPECT_EQ(EventRules::severityName(ga::ErrorSeverity::Critical), "critical");
    EXPECT_EQ(EventRules::severityName(ga::ErrorSeverity::Undefined), "");
}

}  // namespace
