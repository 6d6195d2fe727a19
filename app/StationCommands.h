#pragma once
// Driver command of the bonus stations: `bonus` (the spawner's timer and the pad in the level:
// its countdown, its sign's text and whether its offer is open).
#include <nlohmann/json.hpp>

namespace app {

class App;
class Driver;

void addStationCommands(App& app, Driver& driver);

}  // namespace app
