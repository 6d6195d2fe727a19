// The promotion catalogue: reading a document (defaults, refusals naming the key, clamped
// counters, bounded sizes) and handing its entries out in rotation.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "publisher/inhouse/InHouseAdsController.h"

namespace {

// Each refusal must give the path to the offending key, with the entry's index where there is one,
// so that a mistake in a long catalogue can be found from the message alone.
TEST(InHouseGamesData, ReadsDefaultsAndRefusesBrokenDocumentsNamingTheKey) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
        std::string reason;
    };
    std::string many = "{\"inHouseSingleDatas\": [";
    // Builds 65 empty entries, one over the limit of 64. The comma is left out before the first,
    // and an entry without keys is acceptable in itself, so the count is the only reason for
    // refusal.
    for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + "{}";
    many += "]}";
    // The second and third cases are used again by index after the loop, so a new case belongs at
    // the end of the table.
    const Case cases[] = {
        {"an empty object", "{}", true, ""},
        {"a full entry", R"({"AdRefreshTime": 7, "buttonNames": ["Play", "Get"],
            "inHouseSingleDatas": [{"inHouseAdPriority": 1, "gameName": "Pizza",
            "bundleId": "com.q.pizza", "gameURL": "https://play.google.com/store/apps/details?id=com.q.pizza",
            "iconURLs": ["https://h/a.png"], "videoURLs": ["https://h/v.mp4"], "videoCounter": 1}],
            "bundleCounter": 0, "unknownKey": 3})",
         true, ""},
        {"negative counters", R"({"bundleCounter": -4, "inHouseSingleDatas": [{"iconCounter": -1,
            "videoCounter": -9}]})",
         true, ""},
        {"not JSON", "{\"AdRefreshTime\": ", false, "not JSON"},
        {"a list", "[]", false, "not a JSON object"},
        {"a text for a number", R"({"AdRefreshTime": "5"})", false,
         "AdRefreshTime: not an integer"},
        {"a priority of 3", R"({"inHouseSingleDatas": [{"inHouseAdPriority": 3}]})", false,
         "inHouseSingleDatas[0].inHouseAdPriority: out of range"},
        {"a number among the pictures", R"({"inHouseSingleDatas": [{}, {"iconURLs": [1]}]})", false,
         "inHouseSingleDatas[1].iconURLs: an item is not a string"},
        {"an entry that is a string", R"({"inHouseSingleDatas": ["x"]})", false,
         "inHouseSingleDatas[0]: not an object"},
        {"65 entries", many, false, "inHouseSingleDatas: more than 64 entries"},
        {"a name of 3000 bytes",
         "{\"inHouseSingleDatas\": [{\"gameName\": \"" + std::string(3000, 'a') + "\"}]}", false,
         "inHouseSingleDatas[0].gameName: longer than 2048"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InHouseGamesData d;
        d.AdRefreshTime = 99;  // a refused document leaves the target as it was
        auto r = InHouseGamesData::parse(c.text, d);
        EXPECT_EQ(r.accepted, c.accepted);
        EXPECT_EQ(r.reason, c.reason);
        if (!c.accepted) {
            EXPECT_EQ(d.AdRefreshTime, 99);
        }
    }
    InHouseGamesData d;
    // The same object is parsed into several times from here on. Each accepted document must
    // replace what was there, so no value from an earlier one may show through.
    ASSERT_TRUE(InHouseGamesData::parse("{}", d).accepted);
    EXPECT_EQ(d.AdRefreshTime, 5);
    EXPECT_TRUE(d.inHouseSingleDatas.empty());
    ASSERT_TRUE(InHouseGamesData::parse(cases[2].text, d).accepted);
    // The document gave -4, -1 and -9. Negative counters are raised to 0 rather than refused,
    // because they would otherwise be used as list positions.
    EXPECT_EQ(d.bundleCounter, 0);
    EXPECT_EQ(d.inHouseSingleDatas[0].iconCounter, 0);
    EXPECT_EQ(d.inHouseSingleDatas[0].videoCounter, 0);
    ASSERT_TRUE(InHouseGamesData::parse(cases[1].text, d).accepted);
    EXPECT_EQ(d.AdRefreshTime, 7);
    EXPECT_EQ(d.inHouseSingleDatas[0].inHouseAdPriority, InHouseAdPriority::Video);
    // Comparing the two texts covers every field that toJson() writes, without listing the fields
    // here.
    InHouseGamesData again;
    ASSERT_TRUE(InHouseGamesData::parse(d.toJson(), again).accepted);
    EXPECT_EQ(again.toJson(), d.toJson());
}

// The controller runs as a component in a bare world, and tests fill its catalogue directly, so
// the rotation is checked without any download.
class Rotation : public ::testing::Test {
  protected:
    bh::Context context;
    void SetUp() override {
        bh::Log::setLevel(bh::LogLevel::Off);
        world = std::make_unique<bh::World>(context, 1);
        world->createScene("Boot", 0);
        controller = world->createObject("InHouseAds").addComponent<InHouseAdsController>();
    }
    // The world goes first, while the context it was built on is still alive. The controller
    // belongs to the world, so its raw pointer must not be used after this.
    void TearDown() override {
        world.reset();
        bh::Log::setLevel(bh::LogLevel::Error);
    }
    InHouseSingleData entry(const std::string& id, InHouseAdPriority p, int icons, int videos) {
        InHouseSingleData e;
        e.bundleId = id;
        e.inHouseAdPriority = p;
        for (int i = 0; i < icons; ++i)
            e.iconURLs.push_back("https://h/" + id + std::to_string(i) + ".png");
        for (int i = 0; i < videos; ++i)
            e.videoURLs.push_back("https://h/" + id + std::to_string(i) + ".mp4");
        return e;
    }
    std::unique_ptr<bh::World> world;
    InHouseAdsController* controller = nullptr;
};

// With three entries, calls 1 to 3 give A, B, C. Call 4 finds the end and gives A as the wrap,
// call 5 gives A again as the ordinary first entry, and calls 8 and 9 repeat the pair.
TEST_F(Rotation, EntryZeroRepeatsAtEachWrapAndCountersMoveByPriority) {
    EXPECT_EQ(controller->GetUnoccupiedAd(), nullptr);  // an empty catalogue
    // This is a reference into the controller, so the counters read through it after the loop are
    // the ones the calls have moved.
    auto& list = controller->inHouseGamesData.inHouseSingleDatas;
    list = {entry("A", InHouseAdPriority::Image, 1, 0), entry("B", InHouseAdPriority::Video, 0, 2),
            entry("C", InHouseAdPriority::Random, 2, 2)};
    std::string order;
    std::vector<int> videoCounters;
    for (int i = 0; i < 9; ++i) {
        InHouseSingleData* e = controller->GetUnoccupiedAd();
        ASSERT_NE(e, nullptr);
        order += e->bundleId;
        // The counter is read just after the entry is handed out. B comes up on calls 2 and 6,
        // with two videos, so its counter goes from 0 to 1 and back to 0.
        if (e->bundleId == "B") videoCounters.push_back(e->videoCounter);
    }
    EXPECT_EQ(order, "ABCAABCAA");
    EXPECT_EQ(videoCounters, (std::vector<int>{1, 0}));  // two videos alternate
    EXPECT_EQ(list[0].iconCounter, 0);                   // one picture: always the same
    EXPECT_EQ(list[2].iconCounter, 0);                   // Random moves neither
    EXPECT_EQ(list[2].videoCounter, 0);

    controller->inHouseGamesData.bundleCounter = -3;  // a bad position reads as a wrap
    EXPECT_EQ(controller->GetUnoccupiedAd()->bundleId, "A");
    // The second A matches calls 4 and 5 above: after a wrap the first entry is still to come in
    // its ordinary turn.
    EXPECT_EQ(controller->GetUnoccupiedAd()->bundleId, "A");
}

// An empty list must give an empty caption instead of an index into nothing.
TEST_F(Rotation, RandomCaptionsComeFromTheListOrAreEmpty) {
    EXPECT_EQ(controller->GetRandomName(), "");
    controller->inHouseGamesData.buttonNames = {"Play", "Get"};
    std::set<std::string> seen;
    // With two captions drawn evenly, the chance that 50 draws miss one of them is 2 to the power
    // of -49, so the exact set can be demanded.
    for (int i = 0; i < 50; ++i) seen.insert(controller->GetRandomName());
    EXPECT_EQ(seen, (std::set<std::string>{"Play", "Get"}));
}

}  // namespace
