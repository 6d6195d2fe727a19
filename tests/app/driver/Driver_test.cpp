/*
 * Feeds text scripts to a headless game and checks the answers for simulated time, preferences,
 * scene lookups and the wording of refusals. SetUp initialises one App per test but does not start
 * it, so tests that need scenes call startGame themselves. Scripts go through serve, which expects
 * exit code 0 and returns the answers in command order, so a[n] belongs to line n counted from
 * zero. Frames, preferences and loaded scenes stay in the game between the scripts of one test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

// The driver protocol as a script sees it: one JSON object per line, errors that do not end
// the session, and a clean end at the end of input.
class DriverTest : public ::testing::Test {
  protected:
    // The folder carries the name of the running test and is emptied first, so each test begins
    // with no stored preferences.
    void SetUp() override {
        dir = bhtest::uniqueTempPath(
            "bunhouse-driver-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        app::Options o;
        o.headless = o.driver = true;
        o.dataDir = dir.string();
        game = std::make_unique<app::App>(o);
        ASSERT_TRUE(game->init());
        bh::Log::setLevel(bh::LogLevel::Off);
    }
    void TearDown() override {
        // The game is destroyed before the folder that holds its files is removed.
        game.reset();
        fs::remove_all(dir);
    }
    /// Serves `script`; returns one parsed answer per line.
    std::vector<nlohmann::json> serve(const std::string& script) {
        // Starts at a value that fails the check below, so a code that was never set cannot pass
        // as success.
        int code = -1;
        std::vector<nlohmann::json> answers = bhtest::serveScript(*game, script, nullptr, &code);
        EXPECT_EQ(code, 0);
        return answers;
    }
    fs::path dir;
    std::unique_ptr<app::App> game;
};

TEST_F(DriverTest, StepsAndRunsReportSimulatedTime) {
    auto a = serve("time\nstep 30\nrun 1.5\n");
    ASSERT_EQ(a.size(), 3u);
    // Initialising runs no frame. At 60 frames a second, 30 steps make 0.5 s, and a run of 1.5 s
    // adds 90 frames, giving 120 frames and 2.0 s.
    EXPECT_EQ(a[0]["frame"], 0);
    EXPECT_EQ(a[1]["frame"], 30);
    EXPECT_NEAR(a[1]["time"].get<double>(), 0.5, 1e-9);
    EXPECT_EQ(a[2]["frame"], 120);
    EXPECT_NEAR(a[2]["time"].get<double>(), 2.0, 1e-9);
    for (auto& j : a) EXPECT_EQ(j["ok"], true);
}

TEST_F(DriverTest, BadInputAnswersAnErrorAndTheSessionGoesOn) {
    // Covers an unknown command, missing arguments, values that are no number or out of range, and
    // an unclosed quote. 99999999999 is a whole number but does not fit in 32 bits. A type that
    // does not exist is an error, not an empty list.
    const char* bad[] = {"bogus",
                         "step",
                         "step x",
                         "step -1",
                         "run nan",
                         "setpref k int 1.5",
                         "setpref k long 1",
                         "setpref k int 99999999999",
                         "get",
                         "find NoSuchType",
                         "setpref k string \"unterminated"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    script += "time\n";
    auto a = serve(script);
    // Each refused line gives exactly one answer. The extra one belongs to the closing time
    // command, which shows that the session survived.
    ASSERT_EQ(a.size(), std::size(bad) + 1);
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(a[i]["ok"], false) << bad[i];
        EXPECT_TRUE(a[i]["error"].is_string()) << bad[i];
    }
    EXPECT_EQ(a.back()["ok"], true);
}

TEST_F(DriverTest, PreferencesRoundTripWithTheirTypes) {
    auto a = serve(
        "setpref level int 3\nsetpref speed float 0.5\nsetpref name string \"Bun house\"\n"
        "prefs\nquit\ntime\n");
    ASSERT_EQ(a.size(), 5u);  // nothing after quit is read
    EXPECT_EQ(a[3]["prefs"]["level"], 3);
    EXPECT_FLOAT_EQ(a[3]["prefs"]["speed"].get<float>(), 0.5f);
    EXPECT_EQ(a[3]["prefs"]["name"], "Bun house");
    // Read from the game's own store, which shows that the driver wrote there and kept the space
    // inside the quotes.
    EXPECT_EQ(bh::PlayerPrefs::GetString("name"), "Bun house");
}

TEST_F(DriverTest, ScenesCanBeLoadedAndRead) {
    // The fixture stops after init, so the boot scene has to be started here before any path can
    // be found.
    ASSERT_TRUE(game->startGame());
    // The terms accepted before the boot scene's bar is half full: the game scene opens then.
    auto a = serve(
        "setpref PolicyAgreed int 1\nrun 2\nfind Level_Base\n"
        "get Level_01/Level Level_Base LevelCompleteCost\n"
        "active Level_01/Level/Cameras/MainCam\nget Level_01/Nowhere Level_Base\n");
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[2]["paths"], nlohmann::json::array({"Level_01/Level"}));
    EXPECT_TRUE(a[3]["value"].is_number_integer());
    // An inactive object is still found and answered. Only a path that leads nowhere, as in the
    // next check, is an error.
    EXPECT_EQ(a[4]["active"], false);
    EXPECT_EQ(a[5]["ok"], false);
}

TEST_F(DriverTest, ExtraArgumentsAreRefusedBeforeTheCommandActs) {
    // Each line would be valid without its last word, so the surplus argument is the only reason
    // to refuse it.
    const char* bad[] = {"setpref a int 1 2",      "step 1 2", "run 1 2", "time now", "prefs all",
                         "load Boot additive now", "quit now"};
    std::string script;
    for (const char* line : bad) script += std::string(line) + "\n";
    script += "time\nprefs\n";
    auto a = serve(script);
    // The two extra answers come from time and prefs. They also prove that "quit now" did not end
    // the session.
    ASSERT_EQ(a.size(), std::size(bad) + 2);
    for (size_t i = 0; i < std::size(bad); ++i) {
        EXPECT_EQ(a[i]["ok"], false) << bad[i];
        EXPECT_NE(a[i]["error"].get<std::string>().find("too many arguments"), std::string::npos)
            << bad[i] << ": " << a[i]["error"];
    }
    EXPECT_EQ(a[std::size(bad)]["frame"], 0) << "no frame ran";
    EXPECT_EQ(a.back()["prefs"], nlohmann::json::object()) << "nothing was stored";
}

TEST_F(DriverTest, RefusalsSayWhyInFull) {
    using namespace std::string_literals;
    // The s suffix keeps the full length of a literal, so the text after an embedded zero byte
    // survives; a plain C string would stop there. Both limits are tested one past the end: 3600 s
    // at 60 frames a second is 216000 frames.
    const std::pair<std::string, std::string> cases[] = {
        {"bo\0gus tail"s, "unknown command \"bo\0gus\""s},
        {"setpref k int \"1\0 2\""s, "value must be an integer, got \"1\0 2\""s},
        {"run 3601", "seconds must be from 0 to 3600 (one simulated hour)"},
        {"step 216001", "frames must be from 0 to 216000 (one simulated hour)"},
        {"load NotAScene", "scene \"NotAScene\" is not on the build list"},
        {"load Level_01 additive twice", "too many arguments"},
    };
    std::string script;
    for (auto& [line, error] : cases) script += line + "\n";
    auto a = serve(script);
    ASSERT_EQ(a.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(a[i]["ok"], false) << i;
        // The search compares whole strings, zero bytes included, so an error cut short at the
        // zero would not match.
        EXPECT_NE(a[i]["error"].get<std::string>().find(cases[i].second), std::string::npos)
            << i << ": " << a[i]["error"].dump();
    }
}

TEST_F(DriverTest, SetprefAnswersAnErrorWhenTheStoreCannotBeSaved) {
    // Something in the way of the file: a read-only folder does the same, except for root.
    fs::create_directory(dir / "prefs.json");
    auto a = serve("setpref LevelPref int 2\nprefs\n");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]["ok"], false);
    EXPECT_NE(a[0]["error"].get<std::string>().find("could not be saved"), std::string::npos)
        << a[0]["error"];
    // The value is set in memory although writing it failed, so the error tells only of the file.
    EXPECT_EQ(a[1]["prefs"]["LevelPref"], 2) << "it still holds for this run";
    fs::remove(dir / "prefs.json");
    // With the obstacle gone the same game can save again; the earlier failure leaves nothing
    // blocked.
    EXPECT_EQ(serve("setpref LevelPref int 3\n")[0]["ok"], true);
}

// The first copy keeps the plain scene name and the second is addressed with #2 after it. Starting
// the game has already opened Level_01 once, so the additive load makes two, and #3 finds nothing.
TEST_F(DriverTest, ALevelLoadedTwiceIsReachedAsItsSecondCopy) {
    ASSERT_TRUE(game->startGame());
    auto a = serve(
        "setpref PolicyAgreed int 1\nrun 2\nload Level_01 additive\nfind Level_Base\n"
        "get Level_01#2/Level Level_Base LevelCompleteCost\nactive Level_01#3/Level\n");
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(a[2]["ok"], true) << a[2].dump();
    EXPECT_EQ(a[3]["paths"], nlohmann::json::array({"Level_01/Level", "Level_01#2/Level"}));
    EXPECT_EQ(a[4]["ok"], true) << a[4].dump();
    EXPECT_EQ(a[5]["ok"], false);
}
