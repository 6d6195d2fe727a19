#include "game/level/Tutorial_Manager.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"

Tutorial_Manager* Tutorial_Manager::Instance() {
    return bh::World::current().findFirstObjectOfType<Tutorial_Manager>();
}

BH_REGISTER_COMPONENT(Tutorial_Manager) {}
