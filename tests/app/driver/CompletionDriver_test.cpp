// A scripted player finishes levels 1 to 5 and the random replay in a row through the driver: it
// buys an area, pays the completion price with granted cash, walks out, watches the packing and
// leaves the pop-up; each next level then loads with its index, a cash of 0 and the gift stack,
// and the progress files of every index stay as their level left them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class Session {
  public:
    explicit Session(const fs::path& dir) {
        app::Options o;
        o.headless = o.driver = true;
        o.dataDir = dir.string();
        o.acceptTerms = true;
        game_ = std::make_unique<app::App>(o);
        EXPECT_TRUE(game_->init());
        bh::Log::setLevel(bh::LogLevel::Off);
        EXPECT_TRUE(game_->startGame());
    }
    /// One command's answer, which must succeed.
    nlohmann::json ask(const std::string& command) {
        nlohmann::json a = answer(command);
        EXPECT_TRUE(a["ok"]) << command << ": " << a;
        return a;
    }
    nlohmann::json answer(const std::string& command) {
        std::vector<nlohmann::json> answers = bhtest::serveScript(*game_, command + "\n");
        return answers.empty() ? nlohmann::json() : answers.front();
    }
    /// Steps a second at a time until `done` holds on `complete`'s answer (at most `limit` s).
    nlohmann::json runUntil(const std::function<bool(const nlohmann::json&)>& done, int limit) {
        nlohmann::json c;
        for (int s = 0; s < limit; ++s) {
            // Before the game scene has opened its level there is nothing to read.
            nlohmann::json a = answer("complete");
            c = a["ok"] ? a["complete"] : nlohmann::json::object();
            if (a["ok"] && done(c)) return c;
            ask("run 1");
        }
        ADD_FAILURE() << "gave up after " << limit << " s: " << c;
        return c;
    }

  private:
    std::unique_ptr<app::App> game_;
};

const int kCosts[] = {160, 180, 150, 150, 140};

}  // namespace

TEST(CompletionDriver, LevelsOneToFiveAndTheReplayAreFinishedInARow) {
    fs::path dir = bhtest::uniqueTempPath("bunhouse-driver-completion");
    fs::remove_all(dir);
    Session s(dir);
    std::map<int, nlohmann::json> filesAtPopUp;
    for (int round = 0; round <= 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The level opens: its index, nothing paid, no cash but the gift stack.
        nlohmann::json c =
            s.runUntil([](const nlohmann::json& c) { return c["gameplayPanel"]; }, 40);
        EXPECT_EQ(c["playing"], round);
        // No index is stored before the first level ends.
        EXPECT_EQ(c["levelIndex"], round > 0 ? nlohmann::json(round) : nlohmann::json(nullptr));
        const std::string scene = c["scene"].get<std::string>().substr(0, 8);
        if (round < 5) {
            EXPECT_EQ(scene, "Level_0" + std::to_string(round + 1));
        } else {
            EXPECT_TRUE(scene == "Level_02" || scene == "Level_03" || scene == "Level_04") << scene;
        }
        const int cost = kCosts[std::stoi(scene.substr(7)) - 1];
        EXPECT_EQ(c["pad"]["remaining"], cost);
        EXPECT_EQ(c["pad"]["stored"], nullptr);
        EXPECT_EQ(c["giftFlag"], 1);
        EXPECT_EQ(s.ask("cash")["balance"], 0);
        EXPECT_EQ(s.ask("find Start_Gift_Coin_Stack")["paths"].size(), 1u);

        // Buy one area, then pay the completion price.
        s.ask("press Game/UI/GamePlay/StartButton");
        // Walks may cross other pads, which take their share.
        s.ask("grantcash " + std::to_string(2 * cost));
        s.ask(std::string("walkto ") + scene + "/Level/Pads/" +
              (round == 0 ? "TablePad_1" : "TablePad_2"));
        s.ask("run 4");
        s.ask("walkto " + c["pad"]["path"].get<std::string>());
        c = s.runUntil([](const nlohmann::json& c) { return c["doors"] == "open"; }, 30);
        EXPECT_EQ(c["levelIndex"], round == 5 ? 0 : round + 1);
        EXPECT_TRUE(c["levelCompletePanel"]);
        c = s.runUntil([](const nlohmann::json& c) { return c["popUp"]["shown"]; }, 90);
        EXPECT_EQ(c["packing"]["sent"], c["packing"]["objects"]);
        EXPECT_EQ(c["packing"]["shakes"], c["packing"]["objects"]);
        EXPECT_FALSE(c["walkTimedOut"]);
        EXPECT_EQ(c["levelIndex"], round == 5 ? 0 : round + 1) << "completed once";
        filesAtPopUp[round] = s.ask("files " + std::to_string(round))["files"];
        // The no-thanks button comes after 4.5 s; leaving resets the saved cash.
        s.runUntil([](const nlohmann::json& c) { return c["popUp"]["noThanksButton"]; }, 6);
        s.ask("press Game/PanelsUI/NewItemPopUp/NewItemPanel/Card/NoThanksButton");
        s.ask("press Game/PanelsUI/NewItemPopUp/NewItemPanel/Card/RewardButton");
        s.ask("run 1");
    }
    // After the replay the index wraps: level 1 again.
    nlohmann::json c = s.runUntil([](const nlohmann::json& c) { return c["gameplayPanel"]; }, 40);
    EXPECT_EQ(c["scene"], "Level_01/Level");
    EXPECT_EQ(c["levelIndex"], 0);
    for (auto& [index, files] : filesAtPopUp) {
        EXPECT_EQ(s.ask("files " + std::to_string(index))["files"], files) << "index " << index;
        const std::string unlock = "AreaStatusFile_Unlock_" + std::to_string(index) + ".json";
        EXPECT_TRUE(files[unlock].is_string()) << unlock;
    }
    EXPECT_EQ(s.ask("prefs")["prefs"]["NewItemPref"], 6);
}
