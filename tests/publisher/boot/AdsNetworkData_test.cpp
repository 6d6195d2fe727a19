// The configuration document's format: what is accepted, what a bad field becomes, and what may
// be shown of it.
#include "publisher/boot/AdsNetworkData.h"

#include <gtest/gtest.h>

#include "tests/publisher/ConfigDocuments.h"

// The enum and the key list are set on top of the helper's document so that a value of each kind
// goes through the whole round trip.
TEST(AdsNetworkDataFormat, ADocumentReadsBackAsItWasWrittenWithEveryFieldInOrder) {
    AdsNetworkData d = bhtest::serverDocument("R", 77);
    d.inHouseAdPriority = InHouseAdPriority::Random;
    d.adOccuranceKeyData.adOccuranceKeys = {AdOccuranceKeyData::SkipAd_LvlComplete};
    const std::string text = d.toJson();
    // rfind with a start of 0 can match at position 0 alone, so this is a "starts with" test. It
    // pins the first two fields and their order; moving either in toJson breaks it.
    EXPECT_EQ(text.rfind("{\"IsTestAds\":false,\"wantToSkipFirstAd\":false,", 0), 0u);
    EXPECT_NE(text.find("\"GASeting\":{\"IsGameAnalyticsEnable\":true"), std::string::npos);
    // The search covers string values too, so a value with a space in the helper's document would
    // fail here although the layout were still compact.
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";
    AdsNetworkData back;
    auto r = AdsNetworkData::parse(text, back);
    ASSERT_TRUE(r.accepted) << r.reason;
    EXPECT_TRUE(r.defaulted.empty());
    // Comparing the two texts covers whatever toJson writes without needing an equality operator
    // on the struct.
    EXPECT_EQ(back.toJson(), text);
}

TEST(AdsNetworkDataFormat, OnlyAnObjectWithAFieldOfTheDocumentIsAccepted) {
    // The list runs from texts that are not JSON, through JSON that is not an object, to objects
    // with nothing usable. An IsTestAds of "yes" is refused because no good field stands beside
    // it; next to a good one, a field of the wrong type costs just its own value, as the next test
    // shows.
    const char* rejected[] = {"", "null", "{}", "[]", "\"AdsNetworkData\"", "42", "{\"Items\": []}",
                              "{\"IsTestAds\": \"yes\"}", "{\"IsTestAds\": tru",
                              bhtest::kCaptivePortalPage,
                              "{\"GASeting\": {\"GA_GameKey_Android\": \"\xff\xfe\"}}",
                              // A number beyond a double, which the JSON library refuses only
                              // after its syntax check (found by fuzzing: it escaped as an
                              // exception).
                              "{\"IsTestAds\": true, \"minPingForMAX\": -1e309}"};
    for (const char* text : rejected) {
        AdsNetworkData d;
        // Set beforehand so that a parse which refuses the text but leaves its output untouched
        // shows up in the comparison with a fresh document.
        d.DelayBTWTwoInterstitials = 1;
        auto r = AdsNetworkData::parse(text, d);
        EXPECT_FALSE(r.accepted) << text;
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(d.toJson(), AdsNetworkData{}.toJson()) << "left at the defaults";
    }
    AdsNetworkData d;
    auto r = AdsNetworkData::parse("{\"IsTestAds\": tru", d);
    // The text is 17 bytes long, so byte 18, counting from 1, is the end of input, where the
    // literal breaks off after "tru".
    EXPECT_EQ(r.reason, "not JSON (stops at byte 18)") << "the place, never the text";
}

TEST(AdsNetworkDataFormat, ABadFieldTakesItsDefaultAndIsNamedAndTheRestIsKept) {
    struct Case {
        const char* json;
        const char* named;
    };
    // Each document pairs a good 45 with one bad field. Nothing is converted: 1 is no boolean, 1.5
    // is not cut to 1, and 4294967296 is 2^32, one past an unsigned 32-bit integer. A fault inside
    // a record is named by its dotted path, a record of the wrong type by its own name, and one
    // wrong element costs the whole list.
    const Case cases[] = {
        {R"({"DelayBTWTwoInterstitials": 45, "IsForFamily": 1})", "IsForFamily: not a boolean"},
        {R"({"DelayBTWTwoInterstitials": 45, "Min_RAM_For_MAX": -5})",
         "Min_RAM_For_MAX: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "minPingForMAX": 4294967296})",
         "minPingForMAX: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "ShowAdAfterInactive": 0})",
         "ShowAdAfterInactive: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "inHouseAdPriority": 3})",
         "inHouseAdPriority: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "inHouseAdPriority": 1.5})",
         "inHouseAdPriority: not an integer"},
        {R"({"DelayBTWTwoInterstitials": 45, "appLovinSettings": {"MaxBannerPosition": 9}})",
         "appLovinSettings.MaxBannerPosition: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "appLovinSettings": {"executionOrder": -1}})",
         "appLovinSettings.executionOrder: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "flightModeSetting": {"DelayBetweenInternetCheck": 0}})",
         "flightModeSetting.DelayBetweenInternetCheck: out of range"},
        {R"({"DelayBTWTwoInterstitials": 45, "appLovinSettings": 7})",
         "appLovinSettings: not an object"},
        {R"({"DelayBTWTwoInterstitials": 45, "GASeting": {"GA_SecretKey_IOS": 12}})",
         "GASeting.GA_SecretKey_IOS: not a string"},
        {R"({"DelayBTWTwoInterstitials": 45, "adOccuranceKeyData": {"adOccuranceKeys": ["a", 1]}})",
         "adOccuranceKeyData.adOccuranceKeys: holds something other than strings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        AdsNetworkData d;
        auto r = AdsNetworkData::parse(c.json, d);
        ASSERT_TRUE(r.accepted) << r.reason;
        // Fatal, because the next line reads element 0.
        ASSERT_EQ(r.defaulted.size(), 1u);
        EXPECT_EQ(r.defaulted[0], c.named);
        EXPECT_EQ(d.DelayBTWTwoInterstitials, 45);
        AdsNetworkData defaults;
        // With the one good field put back, the document must equal a fresh one, which shows that
        // the bad field got its default and that no other field moved.
        d.DelayBTWTwoInterstitials = defaults.DelayBTWTwoInterstitials;
        EXPECT_EQ(d.toJson(), defaults.toJson());
    }
}

TEST(AdsNetworkDataFormat, AnAbsentRecordTakesItsDefaultsAndUnknownKeysAreIgnored) {
    AdsNetworkData d;
    auto r = AdsNetworkData::parse(
        R"({"IsTestAds": true, "someFutureSwitch": {"x": 1}, "GASeting": {"IsGameAnalyticsEnable": true}})",
        d);
    ASSERT_TRUE(r.accepted);
    // A missing record is not reported, unlike one of the wrong type such as "appLovinSettings":
    // 7.
    EXPECT_TRUE(r.defaulted.empty());
    EXPECT_TRUE(d.IsTestAds) << "applied as received";
    EXPECT_FALSE(d.appLovinSettings.IsAppLovinAdsEnable) << "no appLovinSettings: AppLovin off";
    EXPECT_TRUE(d.flightModeSetting.UseInternetPrompt);
    EXPECT_EQ(d.rateUsSetting.FirstShowLevel, 3);
}

TEST(AdsNetworkDataFormat, TheSwitchesHoldNoStringSoNoKeyAndNoId) {
    AdsNetworkData d = bhtest::serverDocument("S", 30);
    const std::string shown = d.switches().dump();
    // An empty string would be found at position 0 and fail the check, so secretsOf must return
    // non-empty values for this document.
    for (const std::string& secret : bhtest::secretsOf(d))
        EXPECT_EQ(shown.find(secret), std::string::npos) << secret;
    EXPECT_NE(shown.find("\"IsAppLovinAdsEnable\":true"), std::string::npos);
    // A list is shown as its number of entries, here 1, and not by what it holds.
    EXPECT_NE(shown.find("\"admobInterstial_ECPM_order\":1"), std::string::npos) << "lists count";
    // The fingerprint is the length followed by the first 16 hex digits of the SHA-256, enough to
    // tell two documents apart without showing either.
    EXPECT_EQ(AdsNetworkData::fingerprint("abc"), "3 bytes, sha256 ba7816bf8f01cfea");
}
