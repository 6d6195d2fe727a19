#pragma once
// The construction site, once its brick cookers are bought: boxes from the pile into the rows of
// the brick cookers whose bricks the house still needs, bricks off their trays as far as the open
// material zone takes them, and the bricks carried into that zone. The walks there are long, so
// the site's errands outbid the restaurant's (all but the coins close by): the level ends only
// once the house stands, and the restaurant's queue waits for the player meanwhile.
#include "app/bot/BotStation.h"

namespace app {

class BotSite : public BotStation {
  public:
    const char* name() const override { return "site"; }
    void offer(const BotLevel& level, std::vector<BotErrand>& out) override;
};

}  // namespace app
