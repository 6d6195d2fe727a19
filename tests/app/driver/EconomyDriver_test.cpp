// The driver's `cash` and `coinburst` commands, on level 1 as the game starts it: the gift is
// picked by walking the player onto it, and the wallet reads back as the player sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

// Starts a headless game in a throwaway data folder, sends it one script and checks the answers by
// position, a[n] being the answer to the command at index n, counted from 0. All the commands act
// on the same running game, so each reading depends on what came before it: the gift raises the
// balance, the burst puts four coins in the air, and the last setpref changes the stored value
// under a running wallet.
TEST(EconomyDriver, TheWalletReadsBackAsItCountsAndTheCoinsFly) {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-driver-economy");
    fs::remove_all(dir);
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = dir.string();
    o.level = 1;
    auto game = std::make_unique<app::App>(o);
    ASSERT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Off);
    ASSERT_TRUE(game->startGame());
    std::string out;
    std::vector<nlohmann::json> a =
        bhtest::serveScript(*game,
                            "setpref PolicyAgreed int 1\n"
                            "run 14\n"
                            "cash\n"
                            "teleport Level_01/Level/CoinStack_Gift\n"
                            "step 2\n"
                            "cash\n"
                            "run 4\n"
                            "cash\n"
                            "coinburst Level_01/Level/CoinStack_Gift 4\n"
                            "run 0.5\n"
                            "cash\n"
                            "run 3\n"
                            "cash\n"
                            "coinburst Level_01/Level/CoinStack_Gift 0\n"
                            "coinburst Level_01/Level/Nothing\n"
                            "setpref Cash_pref string lots\n"
                            "cash\n",
                            &out);
    // Every index below relies on one answer per command, so a different count stops the test here
    // and prints the raw output.
    ASSERT_EQ(a.size(), 17u) << out;

    const nlohmann::json& before = a[2];
    ASSERT_TRUE(before["ok"]) << before;
    EXPECT_EQ(before["balance"], 0);
    EXPECT_EQ(before["stored"], 0);
    EXPECT_EQ(before["shown"], 0);
    EXPECT_EQ(before["hint"], false);
    EXPECT_EQ(before["coinsInFlight"], 0);

    // Two steps after the teleport the balance and the store already hold all 50, while the shown
    // figure is still climbing and coins are in the air.
    const nlohmann::json& touched = a[5];
    EXPECT_EQ(touched["balance"], 50) << touched;
    EXPECT_EQ(touched["stored"], 50);
    EXPECT_EQ(touched["counting"], true);
    EXPECT_LT(touched["shown"], 50);
    EXPECT_GT(touched["coinsInFlight"], 0);

    const nlohmann::json& after = a[7];
    EXPECT_EQ(after["shown"], 50) << after;
    EXPECT_EQ(after["counting"], false);
    EXPECT_EQ(after["coinsInFlight"], 0);

    EXPECT_EQ(a[8]["coins"], 4) << a[8];
    // Half a second into the burst all 4 coins are out; a[12] is read three seconds later.
    EXPECT_EQ(a[10]["uiCoins"], 4) << a[10];
    EXPECT_EQ(a[12]["uiCoins"], 0) << a[12] << "the burst's coins are back in their pool";
    EXPECT_EQ(a[13]["error"], "count must be from 1 to 100");
    EXPECT_FALSE(a[14]["ok"]);
    // Text written over the stored number is reported unchanged, and the running balance keeps its
    // 50.
    EXPECT_EQ(a[16]["stored"], "lots") << "what the store holds, as it holds it";
    EXPECT_EQ(a[16]["balance"], 50);
    game.reset();
    fs::remove_all(dir);
}
