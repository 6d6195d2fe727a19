/*
 * Creates one parentless object and checks its path, scene name included.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

TEST(World, Smoke) {
    bh::World w;
    auto& o = w.createObject("a");
    EXPECT_EQ(w.pathOf(o), "DontDestroyOnLoad/a");
}
