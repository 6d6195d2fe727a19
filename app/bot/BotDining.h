#pragma once
// The dining room: the start gift and the coin stacks the groups leave, and the carried
// products onto the tables whose open orders want them.
#include "app/bot/BotStation.h"

namespace app {

class BotDining : public BotStation {
  public:
    const char* name() const override { return "dining"; }
    void offer(const BotLevel& level, std::vector<BotErrand>& out) override;
};

}  // namespace app
