// The real-time loops' frame clock: fixed frames as the wall clock owes them, a short catch-up
// after a slow frame, and a jump (a suspended laptop: a frame time of hours; a clock set back)
// dropped whole and said once, with the game going on from where it was and nothing it had
// saved lost.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/FrameClock.h"
#include "engine/platform/Log.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "tests/engine/platform/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = app::App::kFrameTime;

/// Counts the log's jump lines while it lives.
struct JumpLines {
    int count = 0;
    int sink = 0;
    JumpLines() {
        sink = bh::Log::addSink(
            [this](bh::LogLevel, std::string_view line) {
                if (line.find("the clock jumped") != std::string_view::npos) ++count;
            },
            true);
    }
    ~JumpLines() { bh::Log::removeSink(sink); }
};

TEST(FrameClock, OwesFixedFramesCatchesUpALittleAndDropsJumpsSayingSoOnce) {
    bh::Context context;
    bh::Log::setLevel(bh::LogLevel::Warning);
    bh::Log::setConsoleOutput(false);
    struct Step {
        double elapsed;
        int frames;
        int jumps;
    };
    const Step steps[] = {
        {kFrame, 1, 0},      // one frame's time: one frame
        {kFrame / 2, 0, 0},  // half: none yet
        {kFrame / 2, 1, 0},  // the other half
        {0.25, 4, 0},        // a slow frame: four at most, the rest let go
        {0, 0, 0},           //
        {3 * 3600.0, 1, 1},  // a suspend of three hours: one frame, said once
        {kFrame, 1, 1},      // and on as before
        {-120.0, 1, 2},      // a clock set back two minutes
        {std::numeric_limits<double>::quiet_NaN(), 1, 3},
        {app::FrameClock::kJumpSeconds, 4, 3},  // a second's stall is a slow frame still
    };
    JumpLines lines;
    app::FrameClock clock(kFrame);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.elapsed);
        EXPECT_EQ(clock.advance(s.elapsed), s.frames);
        EXPECT_EQ(clock.jumps(), s.jumps);
        EXPECT_EQ(lines.count, s.jumps);
        EXPECT_LE(clock.lastDelta(), app::FrameClock::kJumpSeconds);
        EXPECT_GE(clock.lastDelta(), 0);
    }
    bh::Log::setConsoleOutput(true);
}

std::map<std::string, std::string> savedFiles(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name.find(".json") == std::string::npos) continue;
        std::ifstream in(e.path(), std::ios::binary);
        out[name] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
}

TEST(FrameClock, AGameSuspendedForHoursGoesOnWhereItWasAndKeepsWhatItSaved) {
    const fs::path dir = bhtest::uniqueTempPath("bunhouse-frameclock");
    fs::remove_all(dir);
    fs::create_directories(dir);
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    auto game = std::make_unique<app::App>(o);
    ASSERT_TRUE(game->init());
    bh::Log::setLevel(bh::LogLevel::Warning);
    bh::Log::setConsoleOutput(false);
    ASSERT_TRUE(game->startGame());
    ASSERT_TRUE(game->runSeconds(4));
    game->frame();
    // Progress files are written off the main thread: what the game asked for, on the disk.
    const auto flush = [] {
        if (auto* holder = LevelDataHolder_ForDatabase::Instance()) holder->flushSaves();
    };
    flush();
    const auto before = savedFiles(dir);
    ASSERT_FALSE(before.empty());
    const double timeBefore = game->world().time().unscaledTime;
    const int64_t framesBefore = game->world().time().frameCount;

    auto lines = std::make_unique<JumpLines>();
    app::FrameClock clock(kFrame);
    for (int n = clock.advance(6 * 3600.0); n > 0; --n) game->frame();
    EXPECT_EQ(lines->count, 1);
    EXPECT_LE(game->world().time().unscaledTime - timeBefore, 4 * kFrame + 1e-9);
    flush();
    // The saved files are as they were: the hours never reached the game.
    for (const auto& [name, text] : savedFiles(dir)) {
        auto it = before.find(name);
        if (it != before.end()) {
            EXPECT_EQ(text, it->second) << name;
        }
    }
    for (const auto& [name, text] : before) EXPECT_TRUE(fs::exists(dir / name)) << name;
    // And it goes on.
    for (int i = 0; i < 60; ++i)
        for (int n = clock.advance(kFrame); n > 0; --n) game->frame();
    EXPECT_GE(game->world().time().frameCount, framesBefore + 60);
    EXPECT_EQ(lines->count, 1);
    EXPECT_FALSE(game->loadFailed());
    lines.reset();
    bh::Log::setConsoleOutput(true);
    game.reset();
    fs::remove_all(dir);
}

}  // namespace
