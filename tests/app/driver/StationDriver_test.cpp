// The driver's `bonus` command on level 2 once the tutorial is complete: the pad comes, counts
// down, and offers its coins to the player standing on it. The `site` command on level 3: a
// house raised a little by a scripted player, and the camera on it while he stands in a zone.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {
std::vector<nlohmann::json> serve(app::App& game, const std::string& script) {
    return bhtest::serveScript(game, script);
}
}  // namespace

TEST(StationDriver, TheBonusPadReadsBackFromCountdownToOffer) {
    fs::path dir = fs::temp_directory_path() / "bunhouse-driver-stations";
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = dir.string();
    o.level = 2;
    auto game = std::make_unique<app::App>(o);
    ASSERT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Off);
    ASSERT_TRUE(game->startGame());
    auto a = serve(*game,
                   "setpref PolicyAgreed int 1\nsetpref Tutorial_Complete_Pref int 1\n"
                   "bonus\nrun 20\nbonus\n");
    ASSERT_EQ(a.size(), 5u);
    // Before the level is up there is no spawner yet.
    ASSERT_TRUE(a[2]["ok"]) << a[2];
    EXPECT_EQ(a[2]["bonus"], nullptr) << a[2];
    const nlohmann::json& b = a[4]["bonus"];
    EXPECT_EQ(b["reward"], 25);
    EXPECT_EQ(b["spawnPoints"], 2);
    ASSERT_TRUE(b["pad"].is_object()) << b;
    EXPECT_EQ(b["spawned"], 1);
    EXPECT_EQ(b["mayspawn"], false);
    EXPECT_EQ(b["pad"]["state"], "live") << b;
    EXPECT_EQ(b["pad"]["text"], "Get 25 Free Coins");
    EXPECT_EQ(b["pad"]["offers"], 0);

    const std::string pad = b["pad"]["path"];
    a = serve(*game, "teleport " + pad + "\nrun 0.5\nbonus\n");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_TRUE(a[0]["ok"]) << a[0];
    EXPECT_EQ(a[2]["bonus"]["pad"]["state"], "offered") << a[2];
    EXPECT_EQ(a[2]["bonus"]["pad"]["playerOn"], true);
    EXPECT_EQ(a[2]["bonus"]["pad"]["offers"], 1);

    // No level places a construction site yet.
    a = serve(*game, "site\n");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]["sites"], nlohmann::json::array()) << a[0];
    game.reset();
    fs::remove_all(dir);
}

TEST(StationDriver, TheSiteReadsBackAHouseRaisedByAScriptedPlayer) {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-driver-site");
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = dir.string();
    o.level = 3;
    auto game = std::make_unique<app::App>(o);
    ASSERT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Off);
    ASSERT_TRUE(game->startGame());
    // Buy the red brick cooker, carry five boxes to it from the pile and its five bricks into
    // the first zone.
    const std::string w = "Level_03/Level/Worksite/";
    auto a = serve(*game, "setpref PolicyAgreed int 1\nrun 14\ngrantcash 300\nteleport " + w +
                              "BrickCookerPad_1\nrun 4\nteleport Level_03/Level/BoxPile\nrun 3\n"
                              "teleport " +
                              w + "BrickCooker_1/DropArea\nrun 14\nteleport " + w +
                              "BrickCooker_1/Tray\nrun 3\nteleport " + w +
                              "ConstructionSite/Zone_1\nrun 2\nsite\n");
    for (const nlohmann::json& r : a) ASSERT_TRUE(r["ok"]) << r;
    ASSERT_EQ(a.back()["sites"].size(), 1u) << a.back();
    const nlohmann::json& s = a.back()["sites"][0];
    EXPECT_EQ(s["path"], w + "ConstructionSite");
    EXPECT_EQ(s["started"], true);
    EXPECT_EQ(s["activeZone"], 0);
    EXPECT_EQ(s["currentPart"], 0);
    EXPECT_EQ(s["placed"], 5);
    EXPECT_EQ(s["inFlight"], 0);
    EXPECT_EQ(s["camera"]["onHouse"], true) << s;
    EXPECT_EQ(s["zones"][0]["quantity"], 3);
    EXPECT_EQ(s["zones"][0]["playerInside"], true);
    EXPECT_EQ(s["zones"][1]["active"], false);
    const nlohmann::json parts = nlohmann::json::parse(
        R"([{"material":"BrickRed","pieces":8,"shown":5},{"material":"BrickPurple","pieces":8,)"
        R"("shown":0},{"material":"BrickRed","pieces":4,"shown":0}])");
    EXPECT_EQ(s["parts"], parts);
    EXPECT_EQ(s["ornaments"], nlohmann::json::parse(R"([{"of":4,"shown":0},{"of":3,"shown":0}])"));
    EXPECT_EQ(s["ornamentsShowing"], false);

    // Stepping off gives the camera back to the player.
    a = serve(*game, "teleport Level_03/Level/BoxPile\nrun 1.5\nsite\n");
    EXPECT_EQ(a.back()["sites"][0]["camera"]["onHouse"], false) << a.back();
    EXPECT_EQ(a.back()["sites"][0]["zones"][0]["playerInside"], false);
    game.reset();
    fs::remove_all(dir);
}
