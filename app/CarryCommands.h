#pragma once
// Driver commands of the carrying loop: `carried` (a carried stack's contents) and `station`
// (a production area's or the box truck's counts and gates).
#include <nlohmann/json.hpp>

class ProductReciever_Base;
namespace bh {
class Object;
}

namespace app {

class App;
class Driver;

void addCarryCommands(App& app, Driver& driver);

/// {"count", "capacity", "full", "items": ["Box", ...] bottom first, "inFlight", "label"}.
nlohmann::json carriedStackJson(const ProductReciever_Base& stack);
/// The carrying state of the station on `obj`, or null when it has none.
nlohmann::json stationJson(const bh::Object& obj);

}  // namespace app
