/*
 * Runs the application around one world: it prepares files, logging and options, loads the boot
 * scene, then advances frames of a fixed length. The calls must come in the order init, startGame,
 * then one of the ways to run: a number of seconds, real time, or the driver. All of them go
 * through frame, which ticks the world and saves preferences now and then. Scene load failures
 * reach a shared list through a listener that init installs, and whoever runs the frames empties
 * that list and decides how to report it.
 */
#include "app/App.h"

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AdsCommands.h"
#include "app/AnalyticsCommands.h"
#include "app/CarryCommands.h"
#include "app/CompletionCommands.h"
#include "app/ConnectivityCommands.h"
#include "app/DiningCommands.h"
#include "app/EconomyCommands.h"
#include "app/FrameClock.h"
#include "app/PlayerCommands.h"
#include "app/ProgressionCommands.h"
#include "app/PromoCommands.h"
#include "app/PublisherCommands.h"
#include "app/SceneCommands.h"
#include "app/StaffCommands.h"
#include "app/StationCommands.h"
#include "app/TutorialCommands.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/NetworkReachability.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/level/LevelManager.h"
#include "publisher/boot/PublisherOptions.h"
#include "publisher/devtools/EnableDebuggerPanel.h"
#include "sdk/analytics/GameAnalytics.h"
#include "sdk/consent/TrackingConsent.h"
#include "sdk/console/LogConsole.h"
#include "sdk/mediation/Mediation.h"

namespace app {

// The world is built on context_ and needs it for its whole life. The commands are registered
// before init, which works because their handlers capture the app and touch the world only when a
// command runs.
App::App(Options options) : options_(std::move(options)) {
    world_ = std::make_unique<bh::World>(context_, options_.seed);
    registerCommands();
}

// The order matters: flushPrefs reads the world's clock, so it must come before the world is
// reset, and the store is closed last, when no world object is left to use it.
App::~App() {
    flushPrefs(true);
    ga::GameAnalytics::shutdown();  // the session ends; what is queued goes out next start
    world_.reset();
    context_.prefs().close();
}

// Stops at the first failure with false and a message on standard error. The steps depend on each
// other: the folder is chosen before it is created and locked, the lock is held before preferences
// are opened, and the assets root is set before the scene manager is first asked for.
bool App::init() {
    bh::ContextScope current(*world_);
    // The log console keeps every line from here on, whatever reaches standard error.
    world_->system<sdk::LogConsole>();
    // The default depends on the mode and is the starting value for parseLevel, so an empty option
    // leaves it in force.
    bh::LogLevel level = options_.headless ? bh::LogLevel::Error : bh::LogLevel::Warning;
    if (!options_.logLevel.empty() && !bh::Log::parseLevel(options_.logLevel, level)) {
        std::cerr << "bunhouse: unknown log level \"" << options_.logLevel
                  << "\" (debug, warning, error or off)\n";
        return false;
    }
    bh::Log::setLevel(level);
    if (!options_.dataDir.empty()) bh::DataFolder::setDirectory(options_.dataDir);
    // With an error code the call reports failure here instead of throwing, and a folder that
    // already exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(bh::DataFolder::path(), ec);
    if (ec) {
        std::cerr << "bunhouse: cannot use the data folder " << bh::DataFolder::path() << ": "
                  << ec.message() << "\n";
        return false;
    }
    // One game per data folder: a second one would save over the first one's progress.
    if (bh::FileResult lock = bh::DataFolder::lock(); !lock.ok()) {
        std::cerr << "bunhouse: " << lock.message
                  << (lock.status == bh::FileStatus::Busy ? "; quit it or use another --data-dir"
                                                          : "")
                  << "\n";
        return false;
    }
    // Opened only once the lock is held, so two games never have the same store open for writing.
    bh::PlayerPrefs::open(bh::DataFolder::path());
    if (!options_.assetsDir.empty()) context_.assets().setRoot(options_.assetsDir);
    if (!options_.caFile.empty()) {
        // The file is opened just to find out now that it cannot be read, rather than at the first
        // request that needs it.
        std::ifstream probe(options_.caFile);
        if (!probe) {
            std::cerr << "bunhouse: cannot read the certificate file " << options_.caFile << "\n";
            return false;
        }
        world_->system<bh::HttpClient>().setExtraCaFile(options_.caFile);
    }
    // The config address is always copied, even when empty. The ping address and console code
    // replace the system's own values only when the option was given.
    world_->system<QL::PublisherOptions>().configUrl = options_.configUrl;
    if (options_.pingAddress)
        world_->system<QL::PublisherOptions>().pingAddress = options_.pingAddress;
    if (options_.consoleCode)
        world_->system<QL::PublisherOptions>().consoleCode = options_.consoleCode;
    if (!options_.meminfo.empty()) world_->system<bh::DeviceMemory>().reportPath = options_.meminfo;
    // Any value other than these two leaves reachability unscripted.
    if (options_.network == "online") world_->system<bh::NetworkReachability>().script(true);
    if (options_.network == "offline") world_->system<bh::NetworkReachability>().script(false);
    if (!options_.adsScript.empty()) {
        // The script is filled in separately and handed over only when the whole file was
        // accepted, so a bad file never leaves mediation with half of its rules.
        sdk::MediationScript script;
        std::string error;
        if (!script.applyFile(options_.adsScript, error)) {
            std::cerr << "bunhouse: --ads-script " << error << "\n";
            return false;
        }
        world_->system<sdk::Mediation>().setScript(std::move(script));
    }
    // The option's number is cast straight to the enum, so the values the option can take must
    // stay in step with TrackingAuthorizationStatus.
    world_->system<sdk::TrackingConsent>().answer =
        static_cast<sdk::TrackingAuthorizationStatus>(options_.consent);
    if (options_.acceptsTermsItself()) acceptTermsWhenShown(*world_);
    if (!options_.promoMedia.empty()) showPromoMedia(*world_, options_.promoMedia);
    ga::GameAnalytics::setUrlOverride(options_.analyticsUrl);
    // Only now: the scene manager reads the build list of the assets folder when it is made.
    world_->system<bh::SceneManager>().addLoadFailed(
        [this](const std::string&, const std::string& error) { loadFailures_.push_back(error); });
    return true;
}

bool App::startGame() {
    // The option counts levels from 1 and the preference from 0, so level 3 is stored as 2. With 0
    // the saved level is left alone. It has to be written before the boot scene loads, so that
    // whatever reads it during loading sees the requested level.
    if (options_.level > 0) context_.prefs().SetInt("LevelPref", options_.level - 1);
    auto& scenes = world_->system<bh::SceneManager>();
    // The same rules as --check-scenes: a build list that is broken, or that the game cannot
    // run with, stops the start rather than being replaced by a guess.
    if (!scenes.buildListError().empty()) {
        std::cerr << "bunhouse: " << scenes.buildListError() << "\n";
        return false;
    }
    if (std::string problem = ostra::LevelManager::buildListProblem(scenes.buildList());
        !problem.empty()) {
        std::cerr << "bunhouse: "
                  << context_.assets().displayPath(
                         bh::SceneManager::buildListPath(context_.assets()))
                  << ": " << problem << "\n";
        return false;
    }
    // Index 0 of the build list is the boot scene. A failure can show in the returned value or in
    // the failure list, so both are checked.
    auto boot = scenes.loadScene(0, bh::LoadMode::Single);
    if (!boot || loadFailed()) {
        std::cerr << "bunhouse: " << takeLoadFailures() << "\n";
        return false;
    }
    return true;
}

// Reading empties the list, so each failure is reported once. Callers that start a new run also
// use it to drop older entries.
std::string App::takeLoadFailures() {
    std::string out;
    for (const std::string& e : loadFailures_) out += (out.empty() ? "" : "\n") + e;
    loadFailures_.clear();
    return out;
}

// The world always advances by kFrameTime, however long the frame really took, which keeps runs
// independent of the machine's speed. Preferences are flushed after the tick so that values set in
// this frame can be included.
void App::frame() {
    world_->tick(kFrameTime);
    flushPrefs(false);
    // A headless run, and runSeconds in a window too (a screenshot's lead), steps simulated
    // time as fast as the machine allows; while a request is in flight each frame leaves the
    // network up to 2 ms of real time, so a fetch that takes a few real milliseconds does not
    // span simulated seconds. Frames paced in real time (the window, --status) never wait here.
    if ((options_.headless || fastForward_) && !realTime_) {
        auto& http = world_->system<bh::HttpClient>();
        if (http.pendingCount() > 0) http.wait(2);
    }
}

// Adding 0.5 before the cast rounds to the nearest frame: 0.5 s gives 30 frames, 0.01 s is 0.6 of
// a frame and gives 1, and 0.005 s is 0.3 and gives none. The result also covers failures from
// before the call that nobody has taken yet.
bool App::runSeconds(double seconds) {
    // Counted in frames, so a paused clock (time scale 0) cannot hold the run forever.
    const long long frames = static_cast<long long>(seconds / kFrameTime + 0.5);
    // The destructor clears the flag on every way out, including an exception from a frame. It
    // sets false rather than the earlier value, so these runs must not be nested.
    struct FastForward {
        bool& on;
        explicit FastForward(bool& flag) : on(flag) { on = true; }
        ~FastForward() { on = false; }
    } fastForward(fastForward_);
    for (long long i = 0; i < frames; ++i) frame();
    return !loadFailed();
}

namespace {
// A signal handler may do very little, and writing a variable of this type is allowed. The handler
// only raises the flag; the loop in runRealTime sees it before its next frame and ends normally.
volatile std::sig_atomic_t g_interrupted = 0;
void onSignal(int) {
    g_interrupted = 1;
}
}  // namespace

// Returns 0 after an interrupt and 1 when a scene load failed. realTime_ is never cleared again,
// so later frames of this app do not wait for the network either.
int App::runRealTime(bool status) {
    realTime_ = true;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    using clock = std::chrono::steady_clock;
    // Deadlines are counted from the previous deadline, not from the end of the frame, so a slow
    // frame is made up. If the first frame takes 30 ms, its deadline of 16.7 ms has passed and the
    // sleep returns at once; if the second takes 2 ms, the loop sleeps from 32 to 33.3 ms and is
    // on schedule again.
    auto next = clock::now();
    auto lastStatus = clock::now();
    const auto frameTime =
        std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(kFrameTime));
    while (!g_interrupted) {
        frame();
        if (loadFailed()) {
            if (status) std::cerr << "\n";
            std::cerr << "bunhouse: " << takeLoadFailures() << "\n";
            return 1;
        }
        if (status && clock::now() - lastStatus >= std::chrono::seconds(1)) {
            lastStatus = clock::now();
            // The carriage return rewrites the same terminal line, and the trailing spaces cover
            // what is left of a slightly longer one. Whoever prints next must first end the line,
            // as both exits of the loop do.
            std::cerr << "\r" << statusLine() << "   " << std::flush;
        }
        next += frameTime;
        // After a suspend the schedule lies hours behind: catching up would run the game
        // through those hours as fast as it can. The jump is dropped instead.
        const auto now = clock::now();
        if (now - next > std::chrono::duration<double>(FrameClock::kJumpSeconds)) {
            FrameClock::reportJump(std::chrono::duration<double>(now - next).count());
            // With the deadline moved to now, the sleep below returns at once and the schedule
            // starts afresh from here. Smaller delays are still caught up.
            next = now;
        }
        std::this_thread::sleep_until(next);
    }
    if (status) std::cerr << "\n";
    return 0;
}

// Names only scenes with a build index of 0 or more, joined by "+", in the world's order.
std::string App::statusLine() const {
    std::string scenes;
    for (size_t i = 0; i < world_->sceneCount(); ++i) {
        bh::Scene* s = world_->sceneAt(i);
        if (s->buildIndex() < 0) continue;
        if (!scenes.empty()) scenes += "+";
        scenes += s->name();
    }
    char buf[160];
    // snprintf stops at the buffer's size, so a long list of scenes is cut at 159 characters in
    // total instead of overflowing.
    std::snprintf(buf, sizeof buf, "t=%.0fs frame=%lld objects=%zu scenes=%s", world_->time().time,
                  static_cast<long long>(world_->time().frameCount), world_->objectCount(),
                  scenes.c_str());
    return buf;
}

// Unforced calls pass at most once per second of unscaled time, which goes on while the game is
// paused: after a flush at 10.0 a call at 10.5 does nothing and one at 11.0 goes through. The
// store may never have been opened, when init failed early and the destructor still calls this.
void App::flushPrefs(bool force) {
    bh::PrefStore& prefs = context_.prefs();
    if (!prefs.isOpen()) return;
    double now = world_->time().unscaledTime;
    if (!force && now - lastPrefsFlush_ < 1.0) return;
    lastPrefsFlush_ = now;
    prefs.flushIfDirty();
}

nlohmann::json App::summary() const {
    nlohmann::json scenes = nlohmann::json::array();
    for (size_t i = 0; i < world_->sceneCount(); ++i) {
        bh::Scene* s = world_->sceneAt(i);
        if (s->buildIndex() >= 0) scenes.push_back(s->name());
    }
    return {{"ok", true},
            {"time", world_->time().time},
            {"frame", world_->time().frameCount},
            {"scenes", scenes},
            {"objects", world_->objectCount()}};
}

int App::serveDriver(std::istream& in, std::ostream& out) {
    driver_.serve(in, out);
    return 0;
}

void App::registerCommands() {
    // The handlers take a copy of this lambda. They run long after registerCommands has returned,
    // so a reference to the local would dangle.
    auto timeMembers = [this] {
        return nlohmann::json{{"time", world_->time().time}, {"frame", world_->time().frameCount}};
    };
    driver_.add("time", "time", [=](const Driver::Args&) { return timeMembers(); });
    driver_.add("step", "step <frames>", [=, this](const Driver::Args& a) {
        long long n = Driver::integer(a, 0, "frames");
        if (n < 0 || n > kMaxRunFrames)
            throw DriverError("frames must be from 0 to " + std::to_string(kMaxRunFrames) +
                              " (one simulated hour)");
        // Forgets failures from before the command, so an error below belongs to these frames. All
        // the frames are run even if a load fails in the first one.
        takeLoadFailures();
        for (long long i = 0; i < n; ++i) frame();
        if (loadFailed()) throw DriverError(takeLoadFailures());
        return timeMembers();
    });
    driver_.add("run", "run <seconds>", [=, this](const Driver::Args& a) {
        double s = Driver::number(a, 0, "seconds");
        if (s < 0 || s > kMaxRunSeconds)
            throw DriverError("seconds must be from 0 to " + std::to_string(kMaxRunSeconds) +
                              " (one simulated hour)");
        takeLoadFailures();
        if (!runSeconds(s)) throw DriverError(takeLoadFailures());
        return timeMembers();
    });
    addSceneCommands(*this, driver_);
    addPlayerCommands(*this, driver_);
    addCarryCommands(*this, driver_);
    addDiningCommands(*this, driver_);
    addEconomyCommands(*this, driver_);
    addProgressionCommands(*this, driver_);
    addStaffCommands(*this, driver_);
    addStationCommands(*this, driver_);
    addTutorialCommands(*this, driver_);
    addPublisherCommands(*this, driver_);
    addAnalyticsCommands(driver_);
    addConnectivityCommands(*this, driver_);
    addAdsCommands(*this, driver_);
    addCompletionCommands(*this, driver_);
    addPromoCommands(*this, driver_);
    // Saves without regard to the one-second limit, since no later frame may come to do it.
    driver_.add("quit", "quit", [this](const Driver::Args&) {
        flushPrefs(true);
        return nlohmann::json::object();
    });
    driver_.add("prefs", "prefs", [this](const Driver::Args&) {
        nlohmann::json prefs = nlohmann::json::object();
        // Each value is reported in its stored type, so a script can tell the number 1 from the
        // string "1".
        for (auto& [key, v] : context_.prefs().entries()) {
            switch (v.type) {
                case bh::PlayerPrefs::Type::Int:
                    prefs[key] = v.intValue;
                    break;
                case bh::PlayerPrefs::Type::Float:
                    prefs[key] = v.floatValue;
                    break;
                case bh::PlayerPrefs::Type::String:
                    // The console's access code is a secret: only whether one is set shows.
                    prefs[key] =
                        key == EnableDebuggerPanel::kSecureCodePref ? "(set)" : v.stringValue;
                    break;
            }
        }
        return nlohmann::json{{"prefs", prefs}};
    });
    driver_.add(
        "setpref", "setpref <key> <int|float|string> <value>", [this](const Driver::Args& a) {
            const std::string& key = Driver::arg(a, 0, "key");
            const std::string& type = Driver::arg(a, 1, "type");
            if (type == "int") {
                long long v = Driver::integer(a, 2, "value");
                // Tested before the cast, which would otherwise change the number silently:
                // 3000000000 is refused, since the largest value that fits is 2147483647.
                if (v < INT32_MIN || v > INT32_MAX)
                    throw DriverError("value does not fit in 32 bits");
                context_.prefs().SetInt(key, static_cast<int32_t>(v));
            } else if (type == "float") {
                context_.prefs().SetFloat(key, static_cast<float>(Driver::number(a, 2, "value")));
            } else if (type == "string") {
                context_.prefs().SetString(key, Driver::arg(a, 2, "value"));
            } else {
                throw DriverError("type must be int, float or string, got \"" + type + "\"");
            }
            // Saved at once, so a script learns here whether the value will outlive the run.
            if (!context_.prefs().Save())
                throw DriverError("the value is set for this run but could not be saved: " +
                                  context_.prefs().lastSaveError());
            return nlohmann::json::object();
        });
}

}  // namespace app
