#pragma once
// The application: the engine context (with the data folder and preference store), one world on
// it, the scene list, the frame loop, and the driver's commands.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Driver.h"
#include "app/Options.h"
#include "engine/core/Context.h"
#include "engine/core/World.h"

namespace app {

class App {
  public:
    explicit App(Options options);
    ~App();

    /// Sets up the data folder, preferences and logging. Returns false with a message printed
    /// when that fails.
    bool init();
    /// Opens the first scene of the build list (the boot scene), or the level asked for.
    bool startGame();
    /// One frame at the fixed headless frame time.
    void frame();
    /// Runs that many simulated seconds; false when a scene load failed meanwhile (the run goes
    /// on to its end with what did load, as the game would).
    bool runSeconds(double seconds);
    /// The errors of scene loads that failed since the last takeLoadFailures, one per line, and
    /// forgets them; "" when none failed. A level whose data cannot load shows up here: a run
    /// without a player at the keyboard ends on it (exit 1), the window shows it.
    std::string takeLoadFailures();
    bool loadFailed() const { return !loadFailures_.empty(); }
    /// Runs headless at the frame rate of real time until interrupted; with `status`, keeps a
    /// one-line summary on standard error.
    int runRealTime(bool status);
    /// Serves the driver protocol until quit or the end of input; returns the exit code.
    int serveDriver(std::istream& in, std::ostream& out);
    nlohmann::json summary() const;
    std::string statusLine() const;

    bh::Context& context() { return context_; }
    bh::World& world() { return *world_; }
    Driver& driver() { return driver_; }
    const Options& options() const { return options_; }
    static constexpr double kFrameTime = 1.0 / 60.0;
    /// The longest run one driver command or --seconds may ask for: one simulated hour, which
    /// takes minutes of real time. Longer sessions chain commands.
    static constexpr int kMaxRunSeconds = kMaxSeconds;
    static constexpr long long kMaxRunFrames = kMaxRunSeconds * 60LL;

  private:
    void registerCommands();
    void flushPrefs(bool force);

    Options options_;
    bh::Context context_;  // before the world, which runs on it
    std::unique_ptr<bh::World> world_;
    Driver driver_;
    double lastPrefsFlush_ = 0;
    bool realTime_ = false;     // frames paced by the wall clock (runRealTime)
    bool fastForward_ = false;  // inside runSeconds
    std::vector<std::string> loadFailures_;
};

}  // namespace app
