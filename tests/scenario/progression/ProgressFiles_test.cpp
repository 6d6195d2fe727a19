// The progress files on the real levels: their exact text, what a broken or odd file does at
// the next start, and a restart that brings back every area, ladder, shelf and pad.
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "game/level/FileHandler.h"
#include "game/level/LevelManager.h"
#include "tests/engine/platform/TempFolder.h"
#include "tests/scenario/progression/ProgressionScene.h"

namespace {

using Kind = LevelDataHolder_ForDatabase::Kind;

std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProgressFiles : public ProgressionScene {
  protected:
    void SetUp() override {
        ProgressionScene::SetUp();
        bh::PlayerPrefs::open(dir.path());
        bh::Log::setLevel(bh::LogLevel::Warning);
    }
    void TearDown() override {
        world.reset();
        bh::PlayerPrefs::close();
    }
    LevelDataHolder_ForDatabase& holder() const { return *LevelDataHolder_ForDatabase::Instance(); }
    /// A progress file as it is on the disk once every save asked for has been written.
    std::string file(const std::string& name) const {
        if (LevelDataHolder_ForDatabase* h = LevelDataHolder_ForDatabase::Instance())
            h->flushSaves();
        return dir.read(name);
    }
    /// Files kept aside under `name`.
    std::vector<std::string> aside(const std::string& name) const {
        return dir.filesStartingWith(name + ".corrupt-");
    }

    /// Everything a restart must bring back, as text: every area, ladder, shelf and pad, and the
    /// balance.
    std::string snapshot() const {
        std::ostringstream out;
        world->forEachObject([&](bh::Object& o) {
            for (const auto& c : o.components()) {
                std::string where = world->pathOf(o) + " " + std::string(c->typeName()) + ": ";
                if (auto* a = dynamic_cast<UnlockedParameters_Base*>(c.get()))
                    out << where << static_cast<int>(a->AreaStatus) << " " << a->Area_Unlock_Cost
                        << " " << a->IsPrimaryUnlocked << " " << a->isUnlockedOnce << "\n";
                if (auto* l = dynamic_cast<UpgradeLadder_Base*>(c.get())) {
                    const Upgrade_Order& s = l->currentStep();
                    out << where << l->Current_UpgradeLevel << " " << s.Max_Capacity_of_Products
                        << " " << s.CurrentActive_Products << " " << s.Current_Capacity_of_Products
                        << " " << s.Curr_UpgradationCost << "\n";
                }
                if (auto* p = dynamic_cast<PayPad_Base*>(c.get()))
                    out << where << o.activeInHierarchy() << " " << p->CurrentCost << "\n";
                if (auto* a = dynamic_cast<ProductionArea_Base*>(c.get()))
                    out << where << a->CurrentActive_Products << "\n";
            }
            return true;
        });
        out << "cash " << purse().CashAmount << " capacity " << stack()->CurrentRecievingCapacity;
        return out.str();
    }

    bhtest::TempFolder dir;
};

}  // namespace

TEST_F(ProgressFiles, AKnownStateIsWrittenExactlyAsTheGoldenFiles) {
    start(1);
    setCash(50);
    ASSERT_TRUE(payUntil(
        cookerPad(1), [&] { return cooker(1).AreaStatus == Status::Unlocked; }, 10));
    runFor(1);
    restore(*tray(1), 3);
    tray(1)->Active();  // the fourth product: its save writes the shelf
    const char* names[] = {"AreaStatusFile_Unlock_0.json", "AreaStatusFile_Upgrade_0.json",
                           "Player_Upgrade_File_0.json"};
    for (const char* name : names) {
        std::string golden = BUNHOUSE_SOURCE_DIR "/tests/scenario/progression/golden/";
        golden += name;
        if (std::getenv("BH_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << file(name);
        EXPECT_EQ(file(name), readAll(golden)) << name;
    }
    // Nothing has changed the staff's files yet: there are none (and the level has no staff).
    EXPECT_FALSE(dir.has("Waiter_Upgrade_File_0.json"));
    EXPECT_EQ(holder().fileText(Kind::Waiter), "{\"Items\":[]}");
}

TEST_F(ProgressFiles, ABrokenFileKeepsTheLevelDataAndIsKeptAsideWithOneWarning) {
    const struct {
        const char* name;
        std::string text;
        bool keptAside;
    } cases[] = {
        {"empty", "", false},
        {"an empty object", "{}", false},
        {"not JSON", "{\"Items\":[{\"areaStatus\":1,", true},
        {"no Items", "{\"Records\":[]}", true},
        {"Items not a list", "{\"Items\":5}", true},
        {"an unknown status",
         "{\"Items\":[{\"unlockedParameters_Base\":null,\"areaStatus\":7,\"Area_Unlock_Cost\":0,"
         "\"isUnlockedOnce\":false,\"IsPrimaryUnlocked\":false}]}",
         true},
        {"a missing member", "{\"Items\":[{\"areaStatus\":1,\"Area_Unlock_Cost\":0}]}", true},
        {"a price past int",
         "{\"Items\":[{\"unlockedParameters_Base\":null,\"areaStatus\":1,"
         "\"Area_Unlock_Cost\":99999999999,\"isUnlockedOnce\":false,\"IsPrimaryUnlocked\":false}]}",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& f : std::filesystem::directory_iterator(dir.path()))
            if (f.path().filename().string().rfind("AreaStatusFile_Unlock", 0) == 0)
                std::filesystem::remove(f.path());
        dir.write("AreaStatusFile_Unlock_0.json", c.text);
        bhtest::LogCapture log;
        start(1);
        // Level 1 as authored: its table and cooker locked at their full prices.
        EXPECT_EQ(cooker(1).AreaStatus, Status::Locked);
        EXPECT_EQ(cooker(1).Area_Unlock_Cost, 20);
        EXPECT_EQ(cookerPad(1).CurrentCost, 20);
        EXPECT_EQ(aside("AreaStatusFile_Unlock_0.json").size(), c.keptAside ? 1u : 0u);
        if (c.keptAside) {
            EXPECT_EQ(dir.read(aside("AreaStatusFile_Unlock_0.json")[0]), c.text);
        }
        EXPECT_EQ(log.lines.size(), c.keptAside ? 1u : 0u);
        // The start's own save wrote a sound file in its place.
        nlohmann::json doc = nlohmann::json::parse(file("AreaStatusFile_Unlock_0.json"));
        EXPECT_EQ(doc["Items"].size(), 3u);
    }
}

TEST_F(ProgressFiles, RecordsGoByPositionAreClampedAndAPaidOffAreaOpens) {
    // Level 1's areas: table 1, the truck area, cooker 1. A fourth record is ignored; the file
    // names a price of 0 for the table (paid before its coin landed) and too much for the
    // cooker.
    auto rec = [](int status, long long cost) {
        return "{\"unlockedParameters_Base\":null,\"areaStatus\":" + std::to_string(status) +
               ",\"Area_Unlock_Cost\":" + std::to_string(cost) +
               ",\"isUnlockedOnce\":false,\"IsPrimaryUnlocked\":false}";
    };
    dir.write("AreaStatusFile_Unlock_0.json", "{\"Items\":[" + rec(0, 0) + "," + rec(1, 0) + "," +
                                                  rec(0, 5000) + "," + rec(1, 0) + "]}");
    // The pile's ladder at level 99 with 999 boxes and a price above its step's.
    dir.write("AreaStatusFile_Upgrade_0.json",
              "{\"Items\":[{\"productionArea_Upgrade\":null,\"current_upgrade_Orders\":{"
              "\"UpgradationCost\":1,\"Max_Capacity_of_Products\":999,"
              "\"Current_Capacity_of_Products\":0,\"CurrentActive_Products\":999,"
              "\"Curr_UpgradationCost\":99999},\"Max_Capacity_of_Products\":0,\"UpgradeCost\":0,"
              "\"Current_UpgradeLevel\":99}]}");
    bhtest::LogCapture log;
    start(1);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    auto& table = at<UnlockedParameters_Table>("Furniture/Table_1/DiningTable");
    EXPECT_EQ(table.AreaStatus, Status::Unlocked);
    EXPECT_TRUE(table.IsPrimaryUnlocked);
    EXPECT_TRUE(table.table->activeSelf());
    EXPECT_EQ(cooker(1).AreaStatus, Status::Locked);
    EXPECT_EQ(cooker(1).Area_Unlock_Cost, 20);
    ProductionArea_Upgrade_Parameters& pile = at<ProductionArea_Upgrade_Parameters>("BoxPile");
    EXPECT_EQ(pile.Current_UpgradeLevel, 2);
    EXPECT_EQ(pile.current_upgrade_Orders.Max_Capacity_of_Products, 24);
    EXPECT_EQ(pile.current_upgrade_Orders.CurrentActive_Products, 24);
    EXPECT_EQ(this->pile()->CurrentActive_Products, 24);
    EXPECT_EQ(at<Area_Upgrade_System>("Pads/BoxPileUpgradePad").Upgrade_Cost_Text->text, "Max");
    // The other ladders had no record: they keep the level data.
    EXPECT_EQ(trayLadder(1).Current_UpgradeLevel, 0);
}

TEST_F(ProgressFiles, ABaseNameThatIsNoPlainNameFallsBackToTheDefault) {
    openInGame(1);
    holder().AreaStatusFile_Unlock = "../../outside";
    bhtest::LogCapture log;
    frame();
    runUntil([&] { return levelRoot()->startSequencesCount > 0; }, 30);
    runFor(2.5);
    holder().flushSaves();
    EXPECT_TRUE(dir.has("AreaStatusFile_Unlock_0.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".." / ".." / "outside_0.json"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("AreaStatusFile_Unlock"), std::string::npos) << log.lines[0];
}

TEST_F(ProgressFiles, ARestartBringsBackEveryAreaLadderShelfPadAndTheBalance) {
    start(2);
    setCash(100000);
    // Bought: cooker 2 and table 2; the first tray upgrade and a part of the second; a player
    // upgrade and a part of the next; the table 3 pad half paid; products on two shelves.
    ASSERT_TRUE(payUntil(
        cookerPad(2), [&] { return cooker(2).AreaStatus == Status::Unlocked; }, 10));
    ASSERT_TRUE(payUntil(
        tablePad(2), [&] { return !tablePad(2).object().activeSelf(); }, 10));
    ASSERT_TRUE(payUntil(
        trayPad(1), [&] { return trayLadder(1).Current_UpgradeLevel == 1; }, 10));
    runFor(1);
    ASSERT_TRUE(payUntil(
        trayPad(1), [&] { return trayPad(1).CurrentCost <= 60; }, 10));
    UpgradeLadder_Base& player = *playerPad().ladder();
    ASSERT_TRUE(payUntil(
        playerPad(), [&] { return player.Current_UpgradeLevel == 1; }, 10));
    runFor(1);
    ASSERT_TRUE(payUntil(
        playerPad(), [&] { return playerPad().CurrentCost <= 50; }, 10));
    ASSERT_TRUE(payUntil(
        tablePad(3), [&] { return tablePad(3).CurrentCost <= 100; }, 10));
    runFor(1);
    for (int i = 0; i < 3; ++i) tray(1)->Active();
    for (int i = 0; i < 2; ++i) tray(2)->Active();
    const std::string before = snapshot();

    start(2);  // a new world on the same data folder
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(cooker(2).AreaStatus, Status::Unlocked);
    EXPECT_EQ(tray(1)->CurrentActive_Products, 3);
    EXPECT_EQ(trayPad(1).Upgrade_Cost_Text->text, std::to_string(trayPad(1).CurrentCost));
}

TEST_F(ProgressFiles, AFailedWriteIsLoggedOnceKeepsTheLastFileAndTheGameGoesOn) {
    startPricedLevel2();
    setCash(1000);
    // A folder where the unlock file belongs: no file can be renamed over it.
    const std::filesystem::path target = dir.path() / "AreaStatusFile_Unlock_1.json";
    std::filesystem::remove(target);
    std::filesystem::create_directories(target / "in-the-way");
    bhtest::LogCapture log;
    ASSERT_TRUE(payUntil(
        tablePad(2), [&] { return tablePad(2).CurrentCost <= 60; }, 10));
    runFor(1);
    holder().flushSaves();  // the writes are done off the main thread: their outcome is in
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("AreaStatusFile_Unlock_1.json not saved"), std::string::npos)
        << log.lines[0];
    std::filesystem::remove_all(target);
    ASSERT_TRUE(payUntil(
        tablePad(2), [&] { return tablePad(2).CurrentCost <= 50; }, 10));
    runFor(1);
    holder().flushSaves();
    EXPECT_TRUE(log.contains("AreaStatusFile_Unlock_1.json saved again"));
    nlohmann::json doc = nlohmann::json::parse(file("AreaStatusFile_Unlock_1.json"));
    EXPECT_EQ(doc["Items"][1]["Area_Unlock_Cost"], tablePad(2).CurrentCost);
}
