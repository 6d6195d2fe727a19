#pragma once
// The construction site: bricks carried into the material zone the house needs now. The
// kitchen takes bricks off the brick cookers' trays as far as this zone still wants them
// (BotLevel::wanted counts the zones), so the site is fed once its brick cookers are open.
#include "app/bot/BotStation.h"

namespace app {

class BotSite : public BotStation {
  public:
    const char* name() const override { return "site"; }
    void offer(const BotLevel& level, std::vector<BotErrand>& out) override;
};

}  // namespace app
