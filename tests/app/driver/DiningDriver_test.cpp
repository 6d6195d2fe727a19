// The driver's `table`, `customers` and `queue` commands, on level 2 as the game starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

TEST(DiningDriver, TablesCustomersAndTheQueueReadBack) {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-driver-dining");
    fs::remove_all(dir);
    // Level 2 (index 1) with its three tables bought: the first three records of its unlock
    // file (its tables come first); the other areas keep their level data.
    fs::create_directories(dir);
    std::ofstream(dir / "AreaStatusFile_Unlock_1.json")
        << R"({"Items":[{"unlockedParameters_Base":null,"areaStatus":1,"Area_Unlock_Cost":0,)"
           R"("isUnlockedOnce":false,"IsPrimaryUnlocked":true},{"unlockedParameters_Base":null,)"
           R"("areaStatus":1,"Area_Unlock_Cost":0,"isUnlockedOnce":false,"IsPrimaryUnlocked":true},)"
           R"({"unlockedParameters_Base":null,"areaStatus":1,"Area_Unlock_Cost":0,)"
           R"("isUnlockedOnce":false,"IsPrimaryUnlocked":true}]})";
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = dir.string();
    o.level = 2;
    auto game = std::make_unique<app::App>(o);
    ASSERT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Off);
    ASSERT_TRUE(game->startGame());
    // The terms accepted before the boot scene's bar is half full: the game scene opens then.
    std::vector<nlohmann::json> a =
        bhtest::serveScript(*game,
                            "setpref PolicyAgreed int 1\n"
                            "run 40\n"
                            "table Level_02/Level/Furniture/Table_2/DiningTable\n"
                            "customers\n"
                            "queue\n"
                            "table Level_02/Level/Furniture/Table_2\n");
    ASSERT_EQ(a.size(), 6u);
    a.erase(a.begin());

    const nlohmann::json& t = a[1]["table"];
    ASSERT_TRUE(a[1]["ok"]) << a[1];
    EXPECT_EQ(t["seats"], 4);
    EXPECT_GE(t["group"], 1);
    EXPECT_LE(t["group"], 3);
    EXPECT_EQ(t["seated"], t["group"]) << "forty seconds in, the first group sits";
    EXPECT_EQ(t["customers"].size(), t["group"]);
    EXPECT_EQ(t["customers"][0]["state"], "seated");
    EXPECT_EQ(t["published"], true);
    EXPECT_EQ(t["queued"], true);
    EXPECT_EQ(t["bubble"], true);
    ASSERT_FALSE(t["lines"].empty());
    EXPECT_TRUE(t["lines"][0]["kind"] == "Burger" || t["lines"][0]["kind"] == "Donut");
    EXPECT_EQ(t["products"], nlohmann::json::array());
    EXPECT_EQ(t["coinStack"], false);

    const nlohmann::json& cs = a[2]["customers"];
    ASSERT_FALSE(cs.empty());
    for (const nlohmann::json& c : cs) {
        EXPECT_EQ(c["state"], "seated");
        EXPECT_EQ(c["pooled"], false);
        EXPECT_TRUE(c["table"].is_string());
        EXPECT_EQ(c["position"].size(), 3u);
    }
    // Every table of level 2 is queued, first seated first.
    EXPECT_EQ(a[3]["queue"].size(), 3u);
    EXPECT_NE(std::find(a[3]["queue"].begin(), a[3]["queue"].end(),
                        "Level_02/Level/Furniture/Table_2/DiningTable"),
              a[3]["queue"].end());
    EXPECT_EQ(a[4]["ok"], false);
    EXPECT_EQ(a[4]["error"], "\"Level_02/Level/Furniture/Table_2\" is no table");
    game.reset();
    fs::remove_all(dir);
}
