// The driver's ad commands on a real start from a configuration that enables AppLovin (the
// local copy of a publisher document, since no server answers): a rewarded ad asked for,
// answered by the user and read back, the stand-in's rules changed live, and --ads-script. No
// answer ever shows the SDK key.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "publisher/boot/AdsNetworkData.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// Distinctive enough that a plain substring search over the driver's whole output finds it
// wherever an answer might print it. SetUp puts it into the configuration and serve searches for
// it after every script.
constexpr const char* kKey = "driver-sdk-key-S3CR3T";

// The fixture only prepares a folder and a set of options. Each test builds its own App from o, so
// it can change o first, and that App ends with the test body, before the folder in data goes
// away.
class AdsDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        AdsNetworkData d;
        AppLovinAdSetting& a = d.appLovinSettings;
        a.IsAppLovinAdsEnable = a.wantToShowAppOpen = true;
        a.LovinID = kKey;
        a.AppOpenId = "u-open";
        a.BannerAdUnitId = "u-banner";
        a.LovinInter = "u-inter";
        a.LovinRewarded = "u-rewarded";
        data.write("AdsNetworkData.json", d.toJson());
        // A report with fixed figures stands in for the machine's own, so the memory readings do
        // not depend on the host.
        data.write("meminfo",
                   "MemTotal: 3000000 kB\nMemFree: 100000 kB\nMemAvailable: 900000 kB\n");
        o.headless = o.driver = true;
        o.dataDir = data.path().string();
        o.configUrl = "https://127.0.0.1:1/AdsNetworkData.json";  // nothing listens
        o.pingAddress = "";
        o.meminfo = (data.path() / "meminfo").string();
        o.logLevel = "off";
    }
    // Returns one parsed answer per script line, so got[n] belongs to line n counted from zero.
    // The key is searched for in the raw text, which also covers fields that no test reads.
    std::vector<nlohmann::json> serve(app::App& game, const std::string& script) {
        std::string text;
        std::vector<nlohmann::json> got = bhtest::serveScript(game, script, &text);
        EXPECT_EQ(text.find(kKey), std::string::npos) << "the key is never shown";
        return got;
    }
    bhtest::TempFolder data;
    app::Options o;
};

TEST_F(AdsDriver, ARewardedAdIsAskedForAnsweredByTheUserAndReadBack) {
    app::App game(o);
    ASSERT_TRUE(game.init());
    ASSERT_TRUE(game.startGame());
    // The terms preference has to be stored before the eight simulated seconds run. The answer to
    // ads is third, hence up[2].
    auto up = serve(game, "setpref PolicyAgreed int 1\nrun 8\nads\n");
    const nlohmann::json& ads = up[2];
    ASSERT_TRUE(ads["managerInitialised"].get<bool>()) << ads.dump();
    EXPECT_EQ(ads["startup"], "done");
    EXPECT_TRUE(ads["formats"]["banner"]["showing"].get<bool>());
    EXPECT_EQ(ads["formats"]["banner"]["position"], "TopLeft");
    EXPECT_TRUE(ads["formats"]["rewarded"]["ready"].get<bool>());

    auto asked = serve(game, "adscript answer rewarded user\nadrequest rewarded\nrun 3\nads\n");
    EXPECT_EQ(asked[1]["rewardedAnswer"], "waiting");
    const nlohmann::json& showing = asked[3];
    EXPECT_EQ(showing["showing"]["format"], "rewarded");
    EXPECT_TRUE(showing["muted"].get<bool>());
    EXPECT_EQ(showing["volume"], 0.0);
    EXPECT_TRUE(showing["formats"]["rewarded"]["waiting"].get<bool>());
    // The card is on screen with its close button; the user watches to the end instead.
    auto card = serve(game,
                      "active DontDestroyOnLoad/MediationAds/Card\nadanswer watched\nrun 1\n"
                      "adrequest answer\nads\n");
    EXPECT_TRUE(card[0]["active"].get<bool>());
    // The line "adrequest answer" reads the outcome of the earlier request and starts no new one.
    // The second run before it gives the game frames in which to close the ad and restore the
    // sound.
    EXPECT_EQ(card[3]["rewardedAnswer"], true);
    EXPECT_FALSE(card[4]["muted"].get<bool>());
    EXPECT_EQ(card[4]["volume"], 1.0);
    EXPECT_EQ(card[4]["rewards"], 1);
    // Only one simulated second passes after the ad is answered, so five leaves ample room.
    EXPECT_LT(card[4]["sinceLastFullScreen"].get<double>(), 5);

    // Closed early with the card's own button: no reward.
    auto closed =
        serve(game,
              "adrequest rewarded\nrun 3\npress DontDestroyOnLoad/MediationAds/Card/Close\n"
              "run 1\nadrequest answer\n");
    // The user rule from the earlier script still holds in this App, so after three seconds the ad
    // is waiting with its card up and the close button can be pressed.
    EXPECT_TRUE(closed[2]["pressed"].get<bool>());
    EXPECT_EQ(closed[4]["rewardedAnswer"], false);

    auto refused = serve(game,
                         "adanswer closed\nadanswer maybe\nadscript fill all 2\n"
                         "adscript fill rewarded 0\nadrequest teleport\n");
    // The previous ad is closed, so even a valid answer is refused. The next line shows that the
    // word itself is checked before the screen is: "maybe" gets its own error although no ad is
    // showing.
    EXPECT_EQ(refused[0]["error"], "no full-screen ad is on screen");
    EXPECT_EQ(refused[1]["error"], "answer must be watched or closed, got \"maybe\"");
    EXPECT_NE(refused[2]["error"].get<std::string>().find("not a chance"), std::string::npos);
    // A fill of 0 is a valid chance, while the 2 on the line before is out of range.
    EXPECT_TRUE(refused[3]["ok"].get<bool>());
    EXPECT_FALSE(refused[4]["ok"].get<bool>());
}

TEST_F(AdsDriver, TheAdsScriptFlagSetsTheStandInAndABadOneStopsTheStart) {
    // A rewarded fill of 0 makes every rewarded load fail, whatever the seed.
    data.write("ads.txt", "seed 4\nfill rewarded 0\nlatency all 0.1\n");
    o.adsScript = (data.path() / "ads.txt").string();
    {
        // The inner block destroys this game before a second one is built from the changed
        // options.
        app::App game(o);
        ASSERT_TRUE(game.init());
        ASSERT_TRUE(game.startGame());
        auto got =
            serve(game, "setpref PolicyAgreed int 1\nrun 8\nadrequest rewarded\nrun 1\nads\n");
        // After eight seconds no rewarded ad has loaded, so the request is answered false at once
        // instead of waiting.
        EXPECT_EQ(got[2]["rewardedAnswer"], false) << "nothing fills";
        EXPECT_GT(got[4]["formats"]["rewarded"]["retryAttempt"].get<int>(), 0);
        EXPECT_NE(got[4]["formats"]["rewarded"]["lastError"].get<std::string>().find("NoFill"),
                  std::string::npos);
    }
    data.write("bad.txt", "seed 4\nfill rewarded maybe\n");
    o.adsScript = (data.path() / "bad.txt").string();
    // A folder of its own keeps the second start apart from the files of the first.
    o.dataDir = (data.path() / "second").string();
    app::App game(o);
    // Capture has to begin before init, which is where the script is read and refused. The message
    // must reach stderr even though logLevel is off.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.init());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("bad.txt: line 2: "), std::string::npos) << err;
}

}  // namespace
