/*
 * Samples the navigation mesh into a flat grid of walkable cells and finds ways across it with an
 * A* search. build fixes the origin, height and size of the grid, and the other methods translate
 * between world positions and cells by them, so it has to run first. Each route marks the boxes to
 * avoid in a scratch layer of its own and leaves the walkable cells untouched.
 */
#include "app/bot/BotMap.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"

namespace app {

// Cells are sample points kCell apart with the first on the box's low corner, hence the + 1 for
// the far edge.
void BotMap::build(bh::World& world, bh::Vec3 centre, float halfX, float halfZ) {
    bh::NavMesh& mesh = world.system<bh::NavMesh>();
    x0_ = centre.x - halfX;
    z0_ = centre.z - halfZ;
    y_ = centre.y;
    nx_ = static_cast<int>(2 * halfX / kCell) + 1;
    nz_ = static_cast<int>(2 * halfZ / kCell) + 1;
    // Every cell starts closed, so without a mesh the grid has its size but nowhere to walk.
    walk_.assign(static_cast<size_t>(nx_) * nz_, 0);
    if (!mesh.hasMesh()) return;
    for (int j = 0; j < nz_; ++j)
        for (int i = 0; i < nx_; ++i) walk_[index(i, j)] = mesh.isOnMesh(centreOf(i, j), 0.02f);
}

// Rounds to the nearest sample point: 1.4 cells from the origin gives 1, and 1.6 gives 2. floor
// matters below zero, where a plain cast would turn -0.1 into 0 and take an outside point for the
// edge cell. i and j are set even when the result is false.
bool BotMap::cellOf(bh::Vec3 p, int& i, int& j) const {
    i = static_cast<int>(std::floor((p.x - x0_) / kCell + 0.5f));
    j = static_cast<int>(std::floor((p.z - z0_) / kCell + 0.5f));
    return i >= 0 && j >= 0 && i < nx_ && j < nz_;
}

bh::Vec3 BotMap::centreOf(int i, int j) const {
    return {x0_ + static_cast<float>(i) * kCell, y_, z0_ + static_cast<float>(j) * kCell};
}

bool BotMap::nearestWalkable(bh::Vec3 p, float radius, bh::Vec3& out) const {
    int ci, cj;
    if (!built()) return false;
    // The result is ignored on purpose: p may lie off the grid, and the loop skips cells outside
    // it.
    cellOf(p, ci, cj);
    const int r = static_cast<int>(radius / kCell) + 1;
    // Starting from the squared radius makes the strict comparison below reject cells at or beyond
    // the radius. out is left alone when nothing is found.
    float best = radius * radius;
    bool found = false;
    for (int j = cj - r; j <= cj + r; ++j)
        for (int i = ci - r; i <= ci + r; ++i) {
            if (i < 0 || j < 0 || i >= nx_ || j >= nz_ || !walk_[index(i, j)]) continue;
            bh::Vec3 c = centreOf(i, j);
            float d = (c.x - p.x) * (c.x - p.x) + (c.z - p.z) * (c.z - p.z);
            if (d < best) {
                best = d;
                out = c;
                found = true;
            }
        }
    return found;
}

// Fills out with the turning points and then the exact goal, without the start. It returns false
// with out empty when either end is off the grid or no way exists.
bool BotMap::route(bh::Vec3 from, bh::Vec3 to, const std::vector<BotSteering::Box>& avoid,
                   std::vector<bh::Vec3>& out) {
    out.clear();
    int si, sj, gi, gj;
    if (!built() || !cellOf(from, si, sj) || !cellOf(to, gi, gj)) return false;
    const size_t n = walk_.size();
    blocked_.assign(n, 0);
    // The player's radius is 0.4 m: a cell nearer a pad than half a metre would touch it. A
    // player already that near (a corner cut short) keeps off it by what is left; one touching
    // it, or a goal beside it, walks as it must.
    auto gap = [](const BotSteering::Box& b, bh::Vec3 p) {
        const float dx = std::max({b.minX - p.x, 0.0f, p.x - b.maxX});
        const float dz = std::max({b.minZ - p.z, 0.0f, p.z - b.maxZ});
        return std::hypot(dx, dz);
    };
    for (const BotSteering::Box& b : avoid) {
        if (b.contains(from, 0.4f) || b.contains(to, 0.45f)) continue;
        // A player 0.45 m from the box gets a margin of 0.40 m, so its own surroundings are not
        // closed off; from 0.55 m on it is the full 0.5 m.
        const float m = std::min(0.5f, gap(b, from) - 0.05f);
        int i0, j0, i1, j1;
        cellOf({b.minX - m, 0, b.minZ - m}, i0, j0);
        cellOf({b.maxX + m, 0, b.maxZ + m}, i1, j1);
        // The widened box can reach past the grid, so its cells are clamped before indexing.
        for (int j = std::max(0, j0); j <= std::min(nz_ - 1, j1); ++j)
            for (int i = std::max(0, i0); i <= std::min(nx_ - 1, i1); ++i)
                blocked_[index(i, j)] = 1;
    }
    // The start and goal cells count as open whatever the grid says, so a search can leave or
    // reach a closed spot.
    auto open = [&](int i, int j) {
        if (i < 0 || j < 0 || i >= nx_ || j >= nz_) return false;
        const int k = index(i, j);
        return (walk_[k] && !blocked_[k]) || (i == gi && j == gj) || (i == si && j == sj);
    };
    cost_.assign(n, 1e30f);
    from_.assign(n, -1);
    using Node = std::pair<float, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> frontier;
    const int start = index(si, sj), goal = index(gi, gj);
    cost_[start] = 0;
    frontier.push({0, start});
    // Straight-line distance in cells, the same unit as the step costs of 1 and 1.4142.
    auto h = [&](int i, int j) { return std::hypot(float(i - gi), float(j - gj)); };
    bool found = false;
    while (!frontier.empty()) {
        auto [f, k] = frontier.top();
        frontier.pop();
        if (k == goal) {
            found = true;
            break;
        }
        const int i = k % nx_, j = k / nx_;
        // A cell is pushed again whenever a cheaper way to it turns up. The older entry then
        // exceeds cost plus estimate and is dropped; the 1e-3 allows for float rounding.
        if (f > cost_[k] + h(i, j) + 1e-3f) continue;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                if (!di && !dj) continue;
                const int a = i + di, b = j + dj;
                if (!open(a, b)) continue;
                // No corner cutting past a closed cell.
                if (di && dj && (!open(i + di, j) || !open(i, j + dj))) continue;
                const float c = cost_[k] + (di && dj ? 1.4142f : 1.0f);
                const int m = index(a, b);
                if (c < cost_[m]) {
                    cost_[m] = c;
                    from_[m] = k;
                    frontier.push({c + h(a, b), m});
                }
            }
    }
    if (!found) return false;
    // Back from the goal, keeping the cells where the way turns.
    std::vector<int> cells;
    // The list runs from goal to start, whose from_ is still -1 and ends the loop.
    for (int k = goal; k != -1; k = from_[k]) cells.push_back(k);
    int lastDi = 0, lastDj = 0;
    // Walks from the start on and emits the cell where the step direction changes. The start
    // itself is held back by the c + 1 test, so a straight way yields only the goal.
    for (size_t c = cells.size() - 1; c-- > 0;) {
        const int k = cells[c], p = cells[c + 1];
        const int di = k % nx_ - p % nx_, dj = k / nx_ - p / nx_;
        if ((di != lastDi || dj != lastDj) && c + 1 < cells.size() - 1)
            out.push_back(centreOf(p % nx_, p / nx_));
        lastDi = di;
        lastDj = dj;
    }
    out.push_back(to);
    return true;
}

}  // namespace app
