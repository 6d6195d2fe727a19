#pragma once
// `bunhouse --bot`: the game headless with the bot at the joystick. Plays the levels asked for
// (or the level cycle for --hours), keeps a status line on a terminal, writes the trace of
// --report, checks the game's books every simulated second during a soak, and ends with one
// JSON line per level and one with the final state hash.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace bh {
class World;
}

namespace app {

class App;

class BotRun {
  public:
    explicit BotRun(App& app);
    /// Plays to the end; returns the exit code (1: a level not finished in time, a load
    /// failure, or a broken invariant).
    int run(std::ostream& out, std::ostream& err);

    /// The longest a level may take before the run gives up on it: simulated seconds.
    static constexpr double kLevelLimit = 45 * 60;

    /// A hash of the clock and of every object's name, activity and transform, in hierarchy
    /// order, and of `extra` (the level records): two runs that did the same end with the same
    /// hash.
    static uint64_t stateHash(bh::World& world, const std::string& extra = "");

  private:
    App& app_;
};

}  // namespace app
