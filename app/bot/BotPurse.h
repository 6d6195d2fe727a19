#pragma once
// The pay pads, in the order that brings the income soonest: the primary areas (cookers and
// tables) first, nothing else bought while one is closed; then the box workers; the player's
// stack while it holds fewer items than the open tables have seats; then a construction site's
// brick cookers, and the level's completion once the site's house stands.
// Waiters and the shelves' and helpers' ladders are left alone: they never hold the bot back. A pad
// is visited only when the balance pays it whole, so no cash is left half spent on a pad.
#include "app/bot/BotStation.h"

namespace app {

class BotPurse : public BotStation {
  public:
    const char* name() const override { return "purse"; }
    void offer(const BotLevel& level, std::vector<BotErrand>& out) override;
};

}  // namespace app
