/*
 * Plays the game in one loop, the bot deciding first and the app then running a frame, until the
 * last level asked for is finished, the soak's hours are over or something fails. Result lines go
 * to one stream, error messages to the other, and samples to a trace file when a report directory
 * is given. Limits, checks and samples go by simulated time; only the status line follows the real
 * clock. A load failure or a broken invariant returns at once, without the closing summary.
 */
#include "app/bot/BotRun.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "app/App.h"
#include "app/bot/Bot.h"
#include "app/bot/GameInvariants.h"
#include "engine/core/Object.h"
#include "engine/core/StateHash.h"
#include "engine/core/World.h"

namespace app {

namespace {

// The cut to 100 characters is needed by the caller, which pads with 100 minus the size: a longer
// string would make that unsigned difference wrap to a huge count. Minutes are not folded into
// hours, so 3725 seconds shows as 62:05.
std::string statusOf(const Bot& bot, double now) {
    const BotRecord& r = bot.playing();
    char buf[200];
    std::snprintf(buf, sizeof buf, "level %d  %02d:%02d  cash %d  served %d  %s", r.level,
                  static_cast<int>(now) / 60, static_cast<int>(now) % 60, r.cash, r.served,
                  bot.doing().c_str());
    std::string s = buf;
    if (s.size() > 100) s.resize(100);
    return s;
}

}  // namespace

BotRun::BotRun(App& app) : app_(app) {}

// Each step feeds its hash into the next, so the order of clock, extra text and objects is part of
// the result; changing it changes every hash.
uint64_t BotRun::stateHash(bh::World& world, const std::string& extra) {
    const int64_t frames = world.time().frameCount;
    uint64_t h = bh::hashBytes(bh::kStateHashSeed, &frames, sizeof frames);
    h = bh::hashBytes(h, extra.data(), extra.size());
    return bh::hashObjects(world, h);
}

int BotRun::run(std::ostream& out, std::ostream& err) {
    const Options& o = app_.options();
    bh::World& world = app_.world();
    Bot bot(world, o.seed);
    GameInvariants books(world);
    const bool soak = o.hours.has_value();
    const double end = soak ? *o.hours * 3600 : 0;
    const bool tty = isatty(STDOUT_FILENO) == 1;

    std::ofstream trace;
    if (!o.reportDir.empty()) {
        // With the error code passed, a directory that cannot be made does not throw; it shows as
        // the failed open below, which ends the run before the first frame.
        std::error_code ec;
        std::filesystem::create_directories(o.reportDir, ec);
        trace.open(std::filesystem::path(o.reportDir) / "trace.jsonl");
        if (!trace) {
            err << "bunhouse: cannot write the trace into " << o.reportDir << "\n";
            return 1;
        }
    }
    // Blanks the 100 columns the status line may fill and returns to the first, so the next
    // message starts on an empty line.
    auto clearStatus = [&] {
        if (tty) out << "\r" << std::string(100, ' ') << "\r";
    };

    size_t printed = 0;
    double nextSecond = 1, nextTrace = 0, levelSince = 0;
    int levelSeen = -1;
    auto lastStatus = std::chrono::steady_clock::now();
    int code = 0;
    for (;;) {
        bot.update();
        app_.frame();
        if (app_.loadFailed()) {
            clearStatus();
            err << "bunhouse: " << app_.takeLoadFailures() << "\n";
            return 1;
        }
        const double now = world.time().time;
        const BotRecord& r = bot.playing();
        // A change of level restarts the clock that the time limit is measured against; the
        // initial -1 lets the first level start it too.
        if (r.level != levelSeen) {
            levelSeen = r.level;
            levelSince = now;
        }
        // Each level finished: its line, as soon as the next one is in play.
        while (printed < bot.finished().size()) {
            clearStatus();
            out << bot.finished()[printed].toJson().dump() << "\n";
            if (trace)
                trace << nlohmann::json{{"record", bot.finished()[printed].toJson()}}.dump()
                      << "\n";
            ++printed;
        }
        // Tested after the records are written, so the last level's line is out before the loop
        // ends.
        if (!soak && !bot.finished().empty() && bot.finished().back().level == o.lastLevel) break;
        if (soak && now >= end) break;
        // Holds in a soak as well. It breaks instead of returning, so the summary is still
        // written, marked as stopped.
        if (now - levelSince > kLevelLimit) {
            clearStatus();
            err << "bunhouse: the bot did not finish level " << r.level << " in "
                << kLevelLimit / 60 << " simulated minutes (" << bot.doing() << ")\n";
            code = 1;
            break;
        }
        // Steps by one from the previous mark, not from the current time, so a frame that jumps
        // several seconds is followed by a check on each frame until the marks catch up.
        if (soak && now >= nextSecond) {
            nextSecond += 1;
            if (std::string v = books.check(); !v.empty()) {
                clearStatus();
                nlohmann::json report{
                    {"violation", v},
                    {"time", now},
                    {"level", r.level},
                    {"doing", bot.doing()},
                    {"at",
                     {std::round(bot.position().x * 100) / 100,
                      std::round(bot.position().z * 100) / 100}},
                    {"goal",
                     {std::round(bot.goal().x * 100) / 100, std::round(bot.goal().z * 100) / 100}}};
                err << "bunhouse: invariant broken at " << now << " s on level " << r.level << ": "
                    << v << "\n";
                out << report.dump() << "\n";
                return 1;
            }
        }
        // Counted from the current time, so samples are at least five simulated seconds apart and
        // missed ones are not made up.
        if (trace && now >= nextTrace) {
            nextTrace = now + 5;
            trace << nlohmann::json{{"time", std::round(now * 100) / 100},
                                    {"level", r.level},
                                    {"sinceStart", r.startedAt < 0 ? 0.0 : now - r.startedAt},
                                    {"cash", r.cash},
                                    {"served", r.served},
                                    {"unlocks", r.unlocks.size()},
                                    {"upgrades", r.upgrades.size()},
                                    {"doing", bot.doing()},
                                    {"why", bot.why()},
                                    {"at",
                                     {std::round(bot.position().x * 100) / 100,
                                      std::round(bot.position().z * 100) / 100}},
                                    {"goal",
                                     {std::round(bot.goal().x * 100) / 100,
                                      std::round(bot.goal().z * 100) / 100}}}
                         .dump()
                  << "\n";
        }
        // Real time keeps a fast simulation from flooding the terminal: four redraws a second at
        // most.
        if (tty && std::chrono::steady_clock::now() - lastStatus > std::chrono::milliseconds(250)) {
            lastStatus = std::chrono::steady_clock::now();
            out << "\r" << statusOf(bot, now) << std::string(100 - statusOf(bot, now).size(), ' ')
                << std::flush;
        }
    }
    clearStatus();
    // The unfinished level's record is hashed too, so runs that differ only there still get
    // different text to hash.
    std::string records;
    for (const BotRecord& r : bot.finished()) records += r.toJson().dump();
    records += bot.playing().toJson().dump();
    // The hash is written as a string because a 64-bit value can lose digits in JSON readers that
    // keep numbers as doubles.
    nlohmann::json summary{{"bot", code == 0 ? "done" : "stopped"},
                           {"time", world.time().time},
                           {"levels", bot.finished().size()},
                           {"seed", o.seed},
                           {"hash", std::to_string(stateHash(world, records))}};
    out << summary.dump() << "\n";
    if (trace) trace << nlohmann::json{{"summary", summary}}.dump() << "\n";
    return code;
}

}  // namespace app
