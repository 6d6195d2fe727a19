#include "game/core/SceneSingletons.h"

namespace {
// The table last asked for, so that a lookup from the same world skips the system map. A table
// clears this as it goes, so it never names a world that is gone.
bh::World* g_lastWorld = nullptr;
SceneSingletons* g_lastTable = nullptr;
size_t g_places = 0;
}  // namespace

SceneSingletons::~SceneSingletons() {
    if (g_lastTable == this) {
        g_lastWorld = nullptr;
        g_lastTable = nullptr;
    }
}

SceneSingletons& SceneSingletons::of(bh::World& world) {
    if (g_lastWorld != &world) {
        g_lastTable = &world.system<SceneSingletons>();
        g_lastWorld = &world;
    }
    return *g_lastTable;
}

size_t SceneSingletons::nextPlace() {
    return g_places++;
}

void SceneSingletons::hold(size_t place, bh::Component& instance) {
    if (place >= places_.size()) places_.resize(place + 1);
    places_[place] = &instance;
}
