#pragma once
// The bot's hand on the joystick: it walks the player to a point along the navigation mesh by
// holding the stick toward the next corner of a path query, the way a person steers around the
// counters, and notices when the player stops moving although it pushes.
#include <vector>

#include "engine/core/Math.h"

namespace bh {
class Object;
class Random;
class World;
}  // namespace bh

namespace app {

class BotMap;

class BotSteering {
  public:
    /// Heads for `goal` (a point on the mesh) from the next update on.
    void goTo(bh::Vec3 goal);
    /// Floor rectangles (x, z) to walk around: the pay pads the player is not heading for,
    /// which would charge it while it passes.
    struct Box {
        float minX, minZ, maxX, maxZ;
        bool contains(bh::Vec3 p, float margin = 0) const {
            return p.x > minX - margin && p.x < maxX + margin && p.z > minZ - margin &&
                   p.z < maxZ + margin;
        }
    };
    std::vector<Box> avoid;
    /// Rectangles to walk around where a way round them and `avoid` is found (trays whose
    /// products would fill the stack with what nobody wants); the pads come first.
    std::vector<Box> shun;
    /// The grid that finds ways round them (none: the plain mesh path).
    BotMap* map = nullptr;
    /// Lets go of the stick.
    void stop();
    /// One frame: a path query from the player to the goal and the stick toward its next
    /// corner, or centred once there. `random` unsticks a player pushed against a wall.
    void update(bh::World& world, bh::Object& player, bh::Random& random);

    bool walking() const { return walking_; }
    bool arrived() const { return arrived_; }
    bh::Vec3 goal() const { return goal_; }
    /// Metres of path left at the last update.
    float remaining() const { return remaining_; }
    /// Seconds the walk has made no headway.
    double stuckSeconds() const { return stuck_; }

    /// Metres from the goal at which the player counts as there.
    static constexpr float kArrival = 0.2f;

  private:
    void hold(float x, float y);

    bh::Vec3 goal_;
    bool walking_ = false;
    bool arrived_ = false;
    float remaining_ = 0;
    double stuck_ = 0;
    double wiggle_ = 0;  // seconds left of a sideways push out of a corner
    bh::Vec3 wiggleDir_;
    double bold_ = 0;    // seconds left of walking the plain path, pads or not
    double replan_ = 0;  // seconds to the next route over the grid
    bool routed_ = false;
    std::vector<bh::Vec3> route_;
    std::vector<Box> both_;  // avoid and shun together, for the first route asked
    float best_ = 1e9f;
    bh::Vec3 anchor_;  // where the player was when it last made headway  // the shortest path left
                       // so far on this walk
    std::vector<bh::Vec3> corners_;
};

}  // namespace app
