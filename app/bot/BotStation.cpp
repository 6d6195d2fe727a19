#include "app/bot/BotStation.h"

namespace app {

BotStation::~BotStation() = default;

}  // namespace app
