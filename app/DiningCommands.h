#pragma once
// Driver commands of the dining room: `table` (a table's seats, group, order and what stands
// on it), `customers` (every customer the pool has made) and `queue` (the tables waiting for
// food, in order).
#include <nlohmann/json.hpp>

class Customer;
class Table_Base;
namespace bh {
class World;
}

namespace app {

class App;
class Driver;

void addDiningCommands(App& app, Driver& driver);

/// The table's state as `table` answers it.
nlohmann::json tableJson(bh::World& world, const Table_Base& table);
/// What a customer is doing: "parked", "toSeat", "seated", "eating" or "leaving".
const char* customerState(const Customer& customer);

}  // namespace app
