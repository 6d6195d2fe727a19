#pragma once
// Driver command of the hired helpers: `staff` (every waiter, box worker and follower of the
// loaded level: what it does, where its errand leads, what it carries, where it is and how long
// it has stood still).
#include <nlohmann/json.hpp>

namespace app {

class App;
class Driver;

void addStaffCommands(App& app, Driver& driver);

}  // namespace app
