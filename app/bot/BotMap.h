#pragma once
// The floor as the bot sees it: a grid of 0.2 m cells over the level, walkable where the
// navigation mesh is (asked once per cell and refreshed now and then, as areas open and carve
// the mesh), with the pay pads the player must not cross blocked. A* over it gives a way to a
// goal that never steps on a pad the player is not heading for.
#include <vector>

#include "app/bot/BotSteering.h"
#include "engine/core/Math.h"

namespace bh {
class World;
}

namespace app {

class BotMap {
  public:
    /// Asks the mesh for every cell of the floor around `centre` (half-size in metres).
    void build(bh::World& world, bh::Vec3 centre, float halfX, float halfZ);
    bool built() const { return !walk_.empty(); }
    /// The way from `from` to `to` round `avoid` (the corners where it turns, `to` last), or
    /// false when the grid has none.
    bool route(bh::Vec3 from, bh::Vec3 to, const std::vector<BotSteering::Box>& avoid,
               std::vector<bh::Vec3>& out);

    /// The walkable cell centre nearest `p` across the floor, within `radius` metres.
    bool nearestWalkable(bh::Vec3 p, float radius, bh::Vec3& out) const;

    static constexpr float kCell = 0.2f;

  private:
    int index(int i, int j) const { return j * nx_ + i; }
    bool cellOf(bh::Vec3 p, int& i, int& j) const;
    bh::Vec3 centreOf(int i, int j) const;

    float x0_ = 0, z0_ = 0, y_ = 0;
    int nx_ = 0, nz_ = 0;
    std::vector<unsigned char> walk_;
    std::vector<unsigned char> blocked_;
    std::vector<float> cost_;
    std::vector<int> from_;
};

}  // namespace app
