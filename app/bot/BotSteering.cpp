#include "app/bot/BotSteering.h"

#include "app/bot/BotMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/ThirdPersonUserControl.h"
#include "game/player/PlayerDriverCommands.h"

namespace app {

void BotSteering::goTo(bh::Vec3 goal) {
    goal_ = goal;
    walking_ = true;
    arrived_ = false;
    stuck_ = 0;
    wiggle_ = 0;
    bold_ = 0;
    best_ = 1e9f;
    replan_ = 0;
    routed_ = false;
}

void BotSteering::stop() {
    walking_ = false;
    hold(0, 0);
}

void BotSteering::hold(float x, float y) {
    PlayerDriverCommands::joystick(std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f));
}

namespace {

float flat(bh::Vec3 a, bh::Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void BotSteering::update(bh::World& world, bh::Object& player, bh::Random& random) {
    if (!walking_) return;
    const float dt = world.time().deltaTime;
    bh::Vec3 at = player.position();
    bh::NavMesh& mesh = world.system<bh::NavMesh>();
    corners_.clear();
    if (mesh.hasMesh()) mesh.findPath(at, goal_, corners_);
    if (corners_.size() < 2) corners_ = {at, goal_};
    // The first corner the player has not reached yet, and the path's length from here.
    bh::Vec3 dir;
    remaining_ = 0;
    for (size_t i = 1; i < corners_.size(); ++i) {
        bh::Vec3 d = corners_[i] - corners_[i - 1];
        d.y = 0;
        float len = d.length();
        if (dir.sqrLength() == 0 && len > 0.05f) dir = d / len;
        remaining_ += len;
    }
    if (remaining_ < kArrival || dir.sqrLength() == 0) {
        arrived_ = true;
        hold(0, 0);
        return;
    }
    // Round the pads: the grid's way, asked again every half second.
    if (map && map->built() && bold_ <= 0) {
        replan_ -= dt;
        if (replan_ <= 0) {
            replan_ = 0.5;
            routed_ = false;
            if (!shun.empty()) {
                both_ = avoid;
                both_.insert(both_.end(), shun.begin(), shun.end());
                routed_ = map->route(at, goal_, both_, route_);
            }
            if (!routed_) routed_ = map->route(at, goal_, avoid, route_);
        }
        while (routed_ && route_.size() > 1 && flat(route_.front(), at) < 0.3f)
            route_.erase(route_.begin());
        if (routed_ && !route_.empty()) {
            bh::Vec3 d = route_.front() - at;
            d.y = 0;
            if (d.length() > 0.02f) dir = d.normalized();
            float len = flat(at, route_.front());
            for (size_t i = 1; i < route_.size(); ++i) len += flat(route_[i - 1], route_[i]);
            remaining_ = len;
        }
    }
    // Held up: the path has not got shorter by a quarter metre in a second and a half (pushed
    // against a customer, or turning back and forth between two ways round a pad).
    if (remaining_ < best_ - 0.25f || flat(at, anchor_) > 0.5f) {
        best_ = remaining_;
        anchor_ = at;
        stuck_ = 0;
    } else {
        stuck_ += dt;
    }
    if (bold_ > 0) bold_ -= dt;
    if (stuck_ > 2.0) {
        // The plain mesh path for a while, pads or not, after a short push sideways.
        bold_ = 2.0;
        stuck_ = 0;
        best_ = remaining_;
        const float side = random.value() < 0.5f ? 1.0f : -1.0f;
        wiggleDir_ = bh::Vec3{-dir.z * side, 0, dir.x * side};
        wiggle_ = 0.3;
    }
    if (wiggle_ > 0) {
        wiggle_ -= dt;
        dir = wiggleDir_;
    }
    // Slower over the last half metre, so as not to overshoot the goal.
    const float k = std::min(1.0f, 0.3f + remaining_);
    bh::Vec3 fwd{0, 0, 1};
    if (auto* u = player.getComponent<bh::ThirdPersonUserControl>())
        if (bh::Object* view = u->viewReference.get()) {
            bh::Vec3 f = view->forward();
            if (f.x * f.x + f.z * f.z > 1e-8f) fwd = bh::Vec3{f.x, 0, f.z}.normalized();
        }
    const bh::Vec3 right{fwd.z, 0, -fwd.x};
    hold(bh::dot(dir, right) * k, bh::dot(dir, fwd) * k);
}

}  // namespace app
