#pragma once
// Shared set-up of the engine/data tests: a fresh world (on a context of its own) and the fixture
// assets folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneLoader.h"
#include "tests/engine/data/TestTypes.h"

namespace datatest {

inline std::string fixturesDir() {
    return std::string(BUNHOUSE_SOURCE_DIR) + "/tests/engine/data/fixtures";
}

class DataTest : public ::testing::Test {
  protected:
    DataTest() {
        world.context().assets().setRoot(fixturesDir());
        HookCounts::reset();
    }

    /// Loads scene text under the file name "mem.scene.json".
    bh::Result<bh::Scene*> load(const std::string& text, const std::string& scene = "Mem") {
        return bh::SceneLoader::loadText(world, text, scene, "mem.scene.json");
    }
    bh::Object* find(const std::string& path) { return world.findByPath(path); }
    template <class T>
    T* get(const std::string& path) {
        bh::Object* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    bh::World world;
};

}  // namespace datatest
