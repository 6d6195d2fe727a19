#pragma once
// Driver commands of the stations: `bonus` (the spawner's timer and the pad in the level:
// its countdown, its sign's text and whether its offer is open) and `site` (each construction
// site: its zones, the pieces shown per part of its house, its ornaments).
#include <nlohmann/json.hpp>

namespace app {

class App;
class Driver;

void addStationCommands(App& app, Driver& driver);

}  // namespace app
