// The driver's `staff` command, on level 3 with every area bought through its unlock file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

// Writes an unlock file that marks every area of level 3 as bought, starts the game on that
// folder, lets it run for a simulated minute and reads the staff once. The file has to be in place
// before the game starts, because the script itself buys nothing. The checks cover who is listed,
// in which order, and that each helper is hired and at work.
TEST(StaffDriver, EveryHelperReadsBackWithItsErrandAndLoad) {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-driver-staff");
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Level 3 (index 2): tables, the truck area, cookers, then the two waiters and the box
    // worker, every one bought.
    nlohmann::json items = nlohmann::json::array();
    for (int i = 0; i < 10; ++i)
        items.push_back({{"unlockedParameters_Base", nullptr},
                         {"areaStatus", 1},
                         {"Area_Unlock_Cost", 0},
                         {"isUnlockedOnce", i == 3},
                         {"IsPrimaryUnlocked", true}});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game is created.
    std::ofstream(dir / "AreaStatusFile_Unlock_2.json") << nlohmann::json{{"Items", items}}.dump();
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = dir.string();
    o.level = 3;
    auto game = std::make_unique<app::App>(o);
    ASSERT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Off);
    ASSERT_TRUE(game->startGame());
    std::vector<nlohmann::json> a =
        bhtest::serveScript(*game, "setpref PolicyAgreed int 1\nrun 60\nstaff\n");
    ASSERT_EQ(a.size(), 3u);
    ASSERT_TRUE(a[2]["ok"]) << a[2];
    const nlohmann::json& staff = a[2]["staff"];
    ASSERT_EQ(staff.size(), 3u) << staff;
    EXPECT_EQ(staff[0]["path"], "Level_03/Level/Staff/Waiter_1");
    EXPECT_EQ(staff[0]["kind"], "waiter");
    EXPECT_EQ(staff[2]["path"], "Level_03/Level/Staff/BoxWorker_1");
    EXPECT_EQ(staff[2]["kind"], "boxWorker");
    for (const nlohmann::json& s : staff) {
        EXPECT_EQ(s["hired"], true) << s;
        // After a minute each helper must be on an errand with a named target, and the list of
        // carried items must agree with the reported count.
        EXPECT_NE(s["state"], "idle") << s;
        EXPECT_TRUE(s["target"].is_string()) << s;
        EXPECT_EQ(s["carried"].size(), s["count"]) << s;
        EXPECT_EQ(s["capacity"], 3) << s;
        EXPECT_EQ(s["position"].size(), 3u) << s;
        EXPECT_LT(s["still"].get<double>(), 30) << s;
        EXPECT_EQ(s["unreachable"], 0) << s;
    }
    game.reset();
    fs::remove_all(dir);
}
