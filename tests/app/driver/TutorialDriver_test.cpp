// A new player finishes the tutorial of level 1 from a fresh data folder through the driver's
// joystick alone (no teleport, no walkto), steering along the guide path's corners as the
// `tutorial` command reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/platform/Log.h"
#include "tests/app/driver/DriverScript.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

nlohmann::json serveOne(app::App& game, const std::string& script) {
    std::vector<nlohmann::json> answers = bhtest::serveScript(game, script);
    return answers.empty() ? nlohmann::json() : answers.back();
}

}  // namespace

TEST(TutorialDriver, ANewPlayerFollowsTheGuidePathToTheEndWithTheJoystickOnly) {
    bhtest::TempFolder data;
    app::Options o;
    o.headless = o.driver = true;
    o.acceptTerms = true;
    o.dataDir = data.path().string();
    o.level = 1;
    o.logLevel = "off";
    app::App game(o);
    ASSERT_TRUE(game.init());
    ASSERT_TRUE(game.startGame());
    ASSERT_EQ(serveOne(game, "run 20\npress Game/UI/GamePlay/StartButton\n")["pressed"], true);

    nlohmann::json t = serveOne(game, "tutorial");
    ASSERT_EQ(t["step"], 1) << t.dump();
    ASSERT_EQ(t["panel"]["text"], "Pick Up Coins");
    const double begin = serveOne(game, "run 0")["time"].get<double>();
    double now = begin;
    int steps = 1;
    while (t["step"].get<int>() < 8 && now - begin < 600) {
        const nlohmann::json& corners = t["path"]["corners"];
        double length = 0, dx = 0, dz = 0;
        for (size_t i = 1; i < corners.size(); ++i) {
            double ax = corners[i - 1][0], az = corners[i - 1][2];
            double bx = corners[i][0], bz = corners[i][2];
            double d = std::hypot(bx - ax, bz - az);
            if (dx == 0 && dz == 0 && d > 0.05) {
                dx = (bx - ax) / d;
                dz = (bz - az) / d;
            }
            length += d;
        }
        char cmd[128];
        if (length < 0.25 || (dx == 0 && dz == 0)) {
            // At the target: stand still while the station does its part.
            std::snprintf(cmd, sizeof cmd, "joystick 0 0\nrun 0.5\n");
        } else {
            // Slower over the last half metre, so as not to overshoot the target.
            const double k = std::min(1.0, 0.3 + length);
            std::snprintf(cmd, sizeof cmd, "joystick %.3f %.3f\nrun 0.1\n", dx * k, dz * k);
        }
        now = serveOne(game, cmd)["time"].get<double>();
        t = serveOne(game, "tutorial");
        if (t["step"].get<int>() != steps) {
            steps = t["step"].get<int>();
            std::printf("step %d at %.1f s: \"%s\"\n", steps, now - begin,
                        t["panel"]["text"].get<std::string>().c_str());
        }
    }
    std::printf("tutorial finished in %.1f simulated seconds\n", now - begin);
    ASSERT_EQ(t["step"], 8) << t.dump();
    EXPECT_EQ(t["flags"]["Tutorial_Complete_Pref"], 1);
    EXPECT_EQ(t["panel"]["shown"], false);
    EXPECT_EQ(t["path"]["shown"], false);
}
