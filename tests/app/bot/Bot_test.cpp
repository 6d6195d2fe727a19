// The autoplay bot through the real game, headless, from a fresh data folder, as
// `bunhouse --bot` runs it: it finishes level 1 with the joystick alone in 8 to 20 simulated
// minutes with the first coin within a minute, two runs with one seed end alike and another
// seed ends otherwise, a 30-minute soak keeps the books every simulated second (on level 3's
// construction site too), and on level 3
// it buys the brick cookers and raises the construction site's house before completing,
// paying no pad it only walks past.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/bot/BotRun.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

struct BotGame {
    int code = -1;
    std::vector<nlohmann::json> levels;  // one per level finished
    nlohmann::json summary;
    std::string errors;
};

BotGame play(uint64_t seed, int lastLevel, double hours = 0, int firstLevel = 1) {
    bhtest::TempFolder data;
    app::Options o;
    o.headless = o.bot = true;
    o.dataDir = data.path().string();
    o.level = o.firstLevel = firstLevel;
    o.lastLevel = lastLevel;
    o.seed = seed;
    o.logLevel = "off";
    if (hours > 0) o.hours = hours;
    BotGame r;
    app::App game(o);
    if (!game.init() || !game.startGame()) return r;
    std::ostringstream out, err;
    r.code = app::BotRun(game).run(out, err);
    r.errors = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json j = nlohmann::json::parse(line);
        if (j.contains("bot"))
            r.summary = j;
        else if (j.contains("level"))
            r.levels.push_back(j);
    }
    return r;
}

}  // namespace

TEST(Bot, FinishesLevelOneAndTwoRunsOfOneSeedEndAlike) {
    const BotGame a = play(5, 1);
    ASSERT_EQ(a.code, 0) << a.errors;
    ASSERT_EQ(a.levels.size(), 1u);
    const nlohmann::json& level = a.levels[0];
    EXPECT_EQ(level["level"], 1);
    const double seconds = level["seconds"].get<double>();
    EXPECT_GE(seconds, 8 * 60) << level.dump();
    EXPECT_LE(seconds, 20 * 60) << level.dump();
    EXPECT_LE(level["firstCoin"].get<double>(), 60) << level.dump();
    // The tutorial's cooker and table, bought with the gift.
    EXPECT_EQ(level["unlocks"].size(), 2u) << level.dump();
    EXPECT_GT(level["served"].get<int>(), 10);
    EXPECT_EQ(level["earned"].get<int>() - level["spent"].get<int>(), level["cash"].get<int>());

    const BotGame b = play(5, 1);
    ASSERT_EQ(b.code, 0) << b.errors;
    EXPECT_EQ(a.summary["hash"], b.summary["hash"]) << "the same seed, the same game";
    EXPECT_EQ(a.levels, b.levels);
    const BotGame c = play(6, 1);
    ASSERT_EQ(c.code, 0) << c.errors;
    EXPECT_NE(a.summary["hash"], c.summary["hash"]) << "another seed, another game";
}

TEST(Bot, ThirtyMinutesOfTheLevelCycleKeepTheBooks) {
    const BotGame r = play(3, 5, 0.5);
    EXPECT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(r.summary["bot"], "done") << r.summary.dump();
    EXPECT_GE(r.summary["time"].get<double>(), 1800);
    EXPECT_GE(r.levels.size(), 1u);
}

TEST(Bot, KeepsTheBooksWhileItRaisesTheHouseOfLevelThree) {
    // 18 simulated minutes from level 3's start: the house stands and the level is done
    // before the end, with the bricks in the house counted as boxes the truck brought.
    const BotGame r = play(1, 5, 0.3, 3);
    EXPECT_EQ(r.code, 0) << r.errors;
    ASSERT_GE(r.levels.size(), 1u) << r.errors;
    EXPECT_EQ(r.levels[0]["level"], 3);
    EXPECT_EQ(r.levels[0]["house"]["shown"], r.levels[0]["house"]["pieces"]) << r.levels[0].dump();
}

TEST(Bot, RaisesTheHouseOfLevelThreeAndCompletesIt) {
    const BotGame r = play(1, 3, 0, 3);
    ASSERT_EQ(r.code, 0) << r.errors;
    ASSERT_EQ(r.levels.size(), 1u);
    const nlohmann::json& level = r.levels[0];
    EXPECT_EQ(level["level"], 3);
    // Both brick cookers bought, every piece and ornament of the house shown.
    int brickCookers = 0;
    for (const nlohmann::json& u : level["unlocks"])
        brickCookers += u["what"].get<std::string>().rfind("BrickCooker_", 0) == 0;
    EXPECT_EQ(brickCookers, 2) << level.dump();
    ASSERT_TRUE(level.contains("house")) << level.dump();
    EXPECT_GT(level["house"]["pieces"].get<int>(), 20) << level.dump();
    EXPECT_EQ(level["house"]["shown"], level["house"]["pieces"]) << level.dump();
    // Of the ladders it buys only the player's stack: the trays' and the pile's pads it walks
    // past stay unpaid.
    for (const nlohmann::json& u : level["upgrades"])
        EXPECT_EQ(u["what"].get<std::string>().rfind("PlayerUpgrade", 0), 0u) << level.dump();
    const double seconds = level["seconds"].get<double>();
    EXPECT_GE(seconds, 8 * 60) << level.dump();
    EXPECT_LE(seconds, 20 * 60) << level.dump();
}
