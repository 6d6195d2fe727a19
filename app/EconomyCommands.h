#pragma once
// Driver commands of the economy: `cash` (the wallet: balance, the stored "Cash_pref", the
// counter, the hint and the coins in flight) and `coinburst` (a burst of UI coins from an object
// into the wallet).
#include <nlohmann/json.hpp>

namespace bh {
class World;
}

namespace app {

class App;
class Driver;

void addEconomyCommands(App& app, Driver& driver);

/// The wallet as `cash` answers it (the members beside "ok").
nlohmann::json cashJson(bh::World& world);

}  // namespace app
