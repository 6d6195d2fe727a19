#include "app/App.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "engine/platform/Log.h"

namespace app {

App::App(Options options) : options_(std::move(options)) {
    world_ = std::make_unique<bh::World>(options_.seed);
    registerCommands();
}

App::~App() {
    flushPrefs(true);
    world_.reset();
}

bool App::init() {
    bh::LogLevel level = options_.headless ? bh::LogLevel::Error : bh::LogLevel::Debug;
    if (!options_.logLevel.empty() && !bh::Log::parseLevel(options_.logLevel, level)) {
        std::cerr << "bunhouse: unknown log level \"" << options_.logLevel
                  << "\" (debug, warning, error or off)\n";
        return false;
    }
    bh::Log::setLevel(level);
    return true;
}

bool App::startGame() { return true; }

void App::frame() {
    world_->tick(kFrameTime);
    flushPrefs(false);
}

void App::runSeconds(double seconds) {
    double end = world_->time().time + seconds - 1e-9;
    while (world_->time().time < end) frame();
}

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
void onSignal(int) { g_interrupted = 1; }
}  // namespace

int App::runRealTime(bool status) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    auto lastStatus = clock::now();
    const auto frameTime = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(kFrameTime));
    while (!g_interrupted) {
        frame();
        if (status && clock::now() - lastStatus >= std::chrono::seconds(1)) {
            lastStatus = clock::now();
            std::cerr << "\r" << statusLine() << "   " << std::flush;
        }
        next += frameTime;
        std::this_thread::sleep_until(next);
    }
    if (status) std::cerr << "\n";
    return 0;
}

std::string App::statusLine() const {
    std::string scenes;
    for (size_t i = 0; i < world_->sceneCount(); ++i) {
        bh::Scene* s = world_->sceneAt(i);
        if (s->buildIndex() < 0) continue;
        if (!scenes.empty()) scenes += "+";
        scenes += s->name();
    }
    char buf[160];
    std::snprintf(buf, sizeof buf, "t=%.0fs frame=%lld objects=%zu scenes=%s",
                  world_->time().time, static_cast<long long>(world_->time().frameCount),
                  world_->objectCount(), scenes.c_str());
    return buf;
}

void App::flushPrefs(bool /*force*/) {}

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
    auto timeMembers = [this] {
        return nlohmann::json{{"time", world_->time().time},
                              {"frame", world_->time().frameCount}};
    };
    driver_.add("time", "time", [=](const Driver::Args&) { return timeMembers(); });
    driver_.add("step", "step <frames>", [=, this](const Driver::Args& a) {
        long long n = Driver::integer(a, 0, "frames");
        if (n < 0 || n > 10'000'000) throw DriverError("frames must be from 0 to 10000000");
        for (long long i = 0; i < n; ++i) frame();
        return timeMembers();
    });
    driver_.add("run", "run <seconds>", [=, this](const Driver::Args& a) {
        double s = Driver::number(a, 0, "seconds");
        if (s < 0 || s > 1e6) throw DriverError("seconds must be from 0 to 1000000");
        runSeconds(s);
        return timeMembers();
    });
    driver_.add("quit", "quit", [](const Driver::Args&) { return nlohmann::json::object(); });
}

}  // namespace app
