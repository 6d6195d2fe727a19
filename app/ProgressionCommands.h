#pragma once
// Driver commands of the unlocks, upgrades and progress files: `pad` (a pay pad's state),
// `upgrades` (every upgrade ladder) and `files` (the progress files of the level index, as
// stored).
#include <nlohmann/json.hpp>

namespace bh {
class Object;
}

namespace app {

class App;
class Driver;

void addProgressionCommands(App& app, Driver& driver);

/// The pay pad on `obj` (unlock or upgrade), or null when it has none.
nlohmann::json padJson(const bh::Object& obj);

}  // namespace app
