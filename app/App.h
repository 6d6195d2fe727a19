#pragma once
// The application: the engine context (with the data folder and preference store), one world on
// it, the scene list, the frame loop, and the driver's commands.
#include <memory>
#include <nlohmann/json.hpp>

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
    void runSeconds(double seconds);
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

  private:
    void registerCommands();
    void flushPrefs(bool force);

    Options options_;
    bh::Context context_;  // before the world, which runs on it
    std::unique_ptr<bh::World> world_;
    Driver driver_;
    double lastPrefsFlush_ = 0;
};

}  // namespace app
