#pragma once
// The tutorial: while its guide path is drawn on the first level, the bot goes where it leads
// and waits there for the step to be done, as a new player reading the panel would.
#include "app/bot/BotStation.h"

namespace app {

class BotTutorial : public BotStation {
  public:
    const char* name() const override { return "tutorial"; }
    void offer(const BotLevel& level, std::vector<BotErrand>& out) override;
};

}  // namespace app
