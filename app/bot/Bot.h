#pragma once
// The autoplay bot: a good player at the joystick. Before every frame it looks at the loaded
// level, takes the best errand its station kinds offer (the tutorial's guide, coins, serving,
// the kitchen, the pay pads), walks there along the navigation mesh with the joystick alone and
// stands in the station's trigger while that still does something. It presses the start
// button and leaves the new-item pop-up as a player would, and keeps a record per level.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/bot/BotErrand.h"
#include "app/bot/BotLevel.h"
#include "app/bot/BotMap.h"
#include "app/bot/BotRecord.h"
#include "app/bot/BotStation.h"
#include "app/bot/BotSteering.h"
#include "engine/core/Random.h"

namespace bh {
class World;
}

namespace app {

class Bot {
  public:
    Bot(bh::World& world, uint64_t seed);
    /// Adds a kind of station the bot uses (the standard ones are there from the start).
    void addStation(std::unique_ptr<BotStation> station);

    /// Looks and steers; call before each frame.
    void update();

    /// What it is doing now, for the status line.
    const std::string& doing() const { return doing_; }
    /// What the level offers the player now, for the trace: the pile, the stack, the queue.
    std::string why() const;
    /// The records of the levels finished so far, oldest first.
    const std::vector<BotRecord>& finished() const { return finished_; }
    /// The level being played (level 0 when none).
    const BotRecord& playing() const { return record_; }
    /// Cash and guests served of the level being played.
    int cash() const;
    /// Where the player stands and where it heads for (the floor's x and z).
    bh::Vec3 position() const;
    bh::Vec3 goal() const { return steering_.goal(); }
    /// Seconds the player has stood still while an errand waited.
    double idleSeconds() const { return idle_; }

  private:
    void pressButtons();
    void newLevel();
    void track();
    void purchases(double since);
    void choose();
    void avoidPads();
    bool inside(const bh::Object& place) const;
    bh::Vec3 goalFor(bh::Object& place) const;

    bh::World& world_;
    bh::Random random_;
    BotLevel level_;
    BotSteering steering_;
    BotMap map_;
    double mapBuilt_ = -1e9;  // simulated time of the last map
    double scannedAt_ = 0;    // ... and of the last look for the level's parts
    std::vector<std::unique_ptr<BotStation>> stations_;
    std::vector<BotErrand> offers_;
    BotErrand errand_;
    bool busy_ = false;    // an errand is under way
    bool there_ = false;   // ... and the player stands at its place
    double since_ = 0;     // simulated time the errand started, or the player arrived
    double nextLook_ = 0;  // the next time a walking bot looks for a better errand
    double idle_ = 0;
    std::string doing_ = "starting";
    BotRecord record_;
    std::vector<BotRecord> finished_;
    std::map<const void*, int> dismissed_;   // each table's groups sent out so far
    std::map<const void*, int> padStates_;   // each pad's area state or ladder level
    std::map<const void*, double> shunned_;  // places it found no way to, until when
    int lastCash_ = 0;
    bool startPressed_ = false;
};

}  // namespace app
