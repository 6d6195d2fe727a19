#pragma once
// One kind of station the bot knows how to use. Each kind looks at the level as it stands and
// offers the errands it has now; the bot takes the best of all offers. A new kind of station
// (a construction site, a bonus pad) is one more subclass added to the bot's list.
#include <vector>

#include "app/bot/BotErrand.h"

namespace app {

class BotLevel;

class BotStation {
  public:
    virtual ~BotStation();
    /// The kind's name, for the status line and the record ("kitchen", "dining", ...).
    virtual const char* name() const = 0;
    /// Adds the errands this kind of station offers now.
    virtual void offer(const BotLevel& level, std::vector<BotErrand>& out) = 0;
};

}  // namespace app
