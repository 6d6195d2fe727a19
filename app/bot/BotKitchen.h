#pragma once
// The kitchen: boxes from the pile into the open cookers' drop areas, cooked products off the
// trays as far as the tables' orders want them, and what nobody wants into the bin.
#include "app/bot/BotStation.h"

namespace app {

class BotKitchen : public BotStation {
  public:
    const char* name() const override { return "kitchen"; }
    void offer(const BotLevel& level, std::vector<BotErrand>& out) override;
};

}  // namespace app
