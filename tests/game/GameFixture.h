#pragma once
// A world with the game scene loaded, as the boot scene leaves it, on the test's own engine
// context (a memory-only preference store that lasts the test, across openGame calls). Tests run
// it frame by frame at the headless frame time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

class GameFixture : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { bh::Log::setLevel(bh::LogLevel::Error); }
    void TearDown() override { world.reset(); }

    /// A new world with `seed`; the game scene opens and loads its level.
    void openGame(uint64_t seed = 1) {
        world.reset();
        world = std::make_unique<bh::World>(context, seed);
        auto r = world->system<bh::SceneManager>().loadScene("Game", bh::LoadMode::Single);
        ASSERT_TRUE(r.ok()) << r.error();
    }
    void frame() { world->tick(kFrame); }
    void runFor(double seconds) {
        double end = world->time().time + seconds - 1e-9;
        while (world->time().time < end) frame();
    }
    /// Runs frames until `done` holds or `limit` seconds pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double limit) {
        double end = world->time().time + limit;
        while (!done()) {
            if (world->time().time >= end) return false;
            frame();
        }
        return true;
    }
    /// The loaded level scene (Level_0N), or null.
    bh::Scene* levelScene() const {
        for (size_t i = 0; i < world->sceneCount(); ++i)
            if (world->sceneAt(i)->name().rfind("Level_0", 0) == 0) return world->sceneAt(i);
        return nullptr;
    }

    bh::Context context;  // before the world, which runs on it
    std::unique_ptr<bh::World> world;
};
