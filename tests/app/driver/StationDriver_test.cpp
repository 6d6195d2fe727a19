// The driver's `bonus` command on level 2 once the tutorial is complete: the pad comes, counts
// down, and offers its coins to the player standing on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {
std::vector<nlohmann::json> serve(app::App& game, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    game.serveDriver(in, out);
    std::vector<nlohmann::json> a;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) a.push_back(nlohmann::json::parse(line));
    return a;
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
