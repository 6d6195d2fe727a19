// A restart round trip through the driver: unlock, upgrade and pay a part, quit, start again on
// the same data folder, and every pad, ladder, shelf and the balance read back the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::vector<nlohmann::json> session(const fs::path& dir, const std::string& commands) {
    app::Options o;
    o.headless = o.driver = true;
    o.dataDir = dir.string();
    o.level = 2;
    auto game = std::make_unique<app::App>(o);
    EXPECT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Off);
    EXPECT_TRUE(game->startGame());
    std::vector<nlohmann::json> answers = bhtest::serveScript(*game, commands);
    return answers;
}

// The second is paid only in part: a waiter's hire pad, the dearest of the level.
const char* kPads[] = {"Pads/CookerPad_2", "Staff/WaiterPad_2", "Pads/CookerUpgradePad_1",
                       "Pads/PlayerUpgradePad", "Pads/BoxPileUpgradePad"};

/// The state read back after each start: the pads, the ladders, the shelves, the balance.
std::string readBack() {
    std::string c;
    for (const char* p : kPads) c += std::string("pad Level_02/Level/") + p + "\n";
    c += "upgrades\n";
    for (const char* s : {"BoxPile", "Cooker_1/Tray", "Cooker_2/Tray", "Cooker_1/DropArea"})
        c += std::string("station Level_02/Level/") + s + "\n";
    c += "cash\nfiles\n";
    return c;
}

/// What must match between the two starts (coins in flight and countdowns are of the moment).
nlohmann::json lasting(const std::vector<nlohmann::json>& a, size_t from) {
    nlohmann::json out = nlohmann::json::array();
    for (size_t i = from; i < a.size(); ++i) {
        nlohmann::json j = a[i];
        if (j.contains("pad"))
            for (const char* k :
                 {"countdown", "nextInterval", "interacting", "coinsInFlight", "cashInFlight"})
                j["pad"].erase(k);
        if (j.contains("station"))
            j = {{"count", j["station"]["count"]},
                 {"free", j["station"]["free"]},
                 {"capacity", j["station"]["capacity"]}};
        if (j.contains("balance")) j = {{"balance", j["balance"]}, {"stored", j["stored"]}};
        if (j.contains("files")) j.erase("folder");
        out.push_back(j);
    }
    return out;
}

}  // namespace

TEST(ProgressDriver, UnlockUpgradeQuitAndStartAgainReadsEverythingBackTheSame) {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-driver-progress");
    fs::remove_all(dir);
    std::string play =
        "setpref PolicyAgreed int 1\n"
        "setpref Cash_pref int 5000\n"
        "run 30\n"
        "walkto Level_02/Level/Pads/CookerPad_2\n"
        "run 6\n"
        "walkto Level_02/Level/Pads/CookerUpgradePad_1\n"
        "run 5\n"
        "walkto Level_02/Level/Pads/PlayerUpgradePad\n"
        "run 0.5\n"
        "walkto Level_02/Level/Staff/WaiterPad_2\n"
        "run 0.4\n"
        "walkto Level_02/Level/Furniture/Counter\n"
        "run 2\n";
    std::vector<nlohmann::json> first = session(dir, play + readBack());
    size_t reads = first.size() - (std::size(kPads) + 1 + 4 + 2);
    for (const nlohmann::json& a : first) ASSERT_EQ(a["ok"], true) << a.dump().substr(0, 300);
    // What the first session did: cooker 2 bought, the tray and the player upgraded, the
    // waiter's pad partly paid.
    EXPECT_EQ(first[reads]["pad"]["areaStatus"], "Unlocked") << first[reads];
    EXPECT_EQ(first[reads + 1]["pad"]["areaStatus"], "Locked");
    EXPECT_LT(first[reads + 1]["pad"]["remaining"], 250);
    EXPECT_EQ(first[reads + 2]["pad"]["level"], 1);
    EXPECT_GE(first[reads + 3]["pad"]["level"], 1);
    EXPECT_LT(first[reads + 9]["balance"], 5000);

    std::vector<nlohmann::json> second = session(dir, "run 30\n" + readBack());
    ASSERT_EQ(second.size(), 1 + std::size(kPads) + 1 + 4 + 2);
    EXPECT_EQ(lasting(second, 1), lasting(first, reads));
    fs::remove_all(dir);
}
