#pragma once
// One thing the bot could do next: a place to stand in (a station's trigger), how much it is
// worth now, and how long to stay there.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace app {

struct BotErrand {
    std::string what;           ///< for the status line: "boxes to Cooker_1"
    bh::Ref<bh::Object> place;  ///< the station object whose trigger the player stands in
    double score = 0;           ///< the highest is done first
    /// Called every frame once there: true while standing there still does something.
    std::function<bool()> stay;
    double maxStay = 10;  ///< simulated seconds at the place at most
    /// Stand on the walkable point nearest the place's origin rather than inside its trigger
    /// (a coin stack: the player's coin picker reaches its coins from there).
    bool nearest = false;
    /// Counted as an unlock (true) or an upgrade bought, for the level record.
    enum class Kind { Work, Unlock, Upgrade, Complete } kind = Kind::Work;
};

}  // namespace app
