// The driver's connectivity and developer-tool commands on a real start: the ping to 127.0.0.1,
// the memory figures of a report of the test's own, the overlay's prompts as the network goes and
// comes back, the corner code tapped in, the console's commands; and the flags that set them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// One game serves all the scripts in turn, and each script builds on the state the last one left:
// offline at first, then online, then with the console unlocked. Answers are read by the position
// of their command in the script, counted from zero.
TEST(ConnectivityDriver, PingDeviceOverlayAndTheConsoleAreScriptable) {
    bhtest::TempFolder data;
    data.write("meminfo", "MemTotal: 3000000 kB\nMemFree: 100000 kB\nMemAvailable: 900000 kB\n");
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = data.path().string();
    o.configUrl = "https://127.0.0.1:1/AdsNetworkData.json";  // nothing listens: built-in
    o.pingAddress = "127.0.0.1";
    o.consoleCode = "1423";
    o.meminfo = (data.path() / "meminfo").string();
    // Starting offline makes the overlay raise its warning within the first half second, which the
    // later press on OkButton needs.
    o.network = "offline";
    app::App game(o);
    ASSERT_TRUE(game.init());
    ASSERT_TRUE(game.startGame());
    auto serve = [&](const std::string& script) { return bhtest::serveScript(game, script); };
    auto start = serve("setpref PolicyAgreed int 1\nrun 0.5\ndevice\noverlay\nping\n");
    EXPECT_EQ(start[2]["memtotal"], 3000000);
    EXPECT_EQ(start[2]["memavailable"], 900000);
    EXPECT_EQ(start[3]["noInternet"], true) << start[3].dump();
    EXPECT_EQ(start[3]["reachable"], false);
    EXPECT_EQ(start[4]["address"], "127.0.0.1");

    nlohmann::json ping;
    // The echo comes back in real time, so frames are stepped one by one until an answer is
    // counted. The null value counts as empty, so the loop runs at least once, and it gives up
    // after 200 tries. Index 1 skips the answer to step.
    for (int i = 0; i < 200 && (ping.empty() || ping["answers"] == 0); ++i)
        ping = serve("step 1\nping\n")[1];
    EXPECT_GE(ping["answers"].get<int>(), 1) << ping.dump();
    EXPECT_GT(ping["ping"].get<int>(), 0);
    // The limit is exclusive: 49 is fine, 50 is not.
    EXPECT_EQ(ping["fine"], ping["ping"].get<int>() < 50);

    auto back = serve(
        "network online\npress DontDestroyOnLoad/PresistanceCanvas/InternetWarning/OkButton\n"
        "overlay\nrun 1.6\noverlay\n");
    // The press only starts a check. Its result shows after the 1.6 seconds that follow, in
    // back[4].
    EXPECT_EQ(back[2]["checking"], true);
    EXPECT_EQ(back[4]["noInternet"], false) << back[4].dump();
    EXPECT_EQ(back[4]["prompt"], true);
    EXPECT_EQ(back[4]["promptText"], "Connected To Internet");

    // Corners: 1 top-left, 4 bottom-left, 2 top-right, 3 bottom-right (origin bottom-left).
    auto taps = serve(
        "console run help\ntap 10 1910\nstep 1\ntap 10 10\nstep 1\ntap 1070 1910\nstep 1\n"
        "tap 1070 10\nstep 2\nconsole\nconsole run \"anr 7\"\nconsole run \"anr x\"\n"
        "console run adsfile\nsetpref ConsoleSecureCode string 1423\nprefs\n");
    EXPECT_EQ(taps[0]["ok"], false) << "locked until the code is tapped";
    // The taps hit corners 1, 4, 2 and 3 in that order, which matches the code in the options. A
    // step after each tap gives the game a frame to take it in.
    const nlohmann::json& console = taps[9];
    EXPECT_EQ(console["open"], true) << console.dump();
    EXPECT_EQ(console["switches"]["banner"], "Banner On");
    EXPECT_EQ(console["switches"]["adsfile"], "Live Ads");
    EXPECT_FALSE(console["switches"].contains("debugger")) << "a release build has none";
    EXPECT_EQ(taps[10]["answer"], "6");
    EXPECT_EQ(taps[11]["answer"], "Invalid number");
    // The switch read Live Ads before this command, which flips it and stores the choice as
    // AdsTestFile, read below.
    EXPECT_EQ(taps[12]["answer"], "Test Ads");
    // The code was stored one line earlier, but the listing shows only that a value exists.
    EXPECT_EQ(taps[14]["prefs"]["ConsoleSecureCode"], "(set)");
    EXPECT_EQ(taps[14]["prefs"]["AdsTestFile"], 1);
    EXPECT_EQ(taps[14]["prefs"]["EnableConsoleAtlaunch"], 1);
    // Covers every answer, including the one to the setpref that carried the code.
    for (const auto& a : taps) EXPECT_EQ(a.dump().find("1423"), std::string::npos) << a.dump();
    serve("quit\n");
}

// Runs the option parser alone, with no game. A code may be empty or longer than four digits, but
// "1235" fails because 5 names no corner. A flag at the end without its value fails too.
TEST(ConnectivityDriver, TheFlagsAreChecked) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
    } cases[] = {
        {{"--ping-address", "127.0.0.1"}, true},
        {{"--ping-address", ""}, true},
        {{"--console-code", "13241324"}, true},
        {{"--console-code", ""}, true},
        {{"--console-code", "1235"}, false},
        {{"--console-code", "abc"}, false},
        {{"--network", "offline"}, true},
        {{"--network", "system"}, true},
        {{"--network", "maybe"}, false},
        {{"--meminfo", "/proc/meminfo"}, true},
        {{"--ping-address"}, false},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so no value carries over from the one before.
        app::Options o;
        std::string error;
        EXPECT_EQ(app::parseOptions(c.args, o, error), c.ok) << c.args[0] << " " << error;
        if (!c.ok) {
            EXPECT_EQ(error.find("1235"), std::string::npos) << "the code is not echoed";
        }
    }
}

}  // namespace
