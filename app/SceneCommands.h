#pragma once
// Driver commands that read the loaded scenes: load, find, get, active.
#include <nlohmann/json.hpp>
#include <string>

namespace bh {
class World;
class Object;
class Component;
}  // namespace bh

namespace app {

class App;
class Driver;

void addSceneCommands(App& app, Driver& driver);

/// The object at a driver path, or a DriverError naming the path.
bh::Object& objectAt(bh::World& world, const std::string& path);
/// The first component on `obj` that is of registered type `typeName` (or derives from it).
bh::Component& componentOf(bh::Object& obj, const std::string& typeName);
/// Every registered field of a component as JSON; references read as object paths.
nlohmann::json fieldsOf(const bh::Component& c);

}  // namespace app
