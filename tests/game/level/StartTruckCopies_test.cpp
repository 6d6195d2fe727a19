// The level-start truck's thrown copies grow during their flight and land at full size.
#include <gtest/gtest.h>

#include <vector>

#include "game/level/GatherAble_Obj.h"
#include "game/level/Level_Base.h"
#include "game/logistics/LevelStart_Truck_Unloading.h"
#include "tests/game/GameFixture.h"

using StartTruckCopies = GameFixture;

TEST_F(StartTruckCopies, EachCopyHasItsFullSizeWhenItLands) {
    openGame();
    auto* level = Level_Base::Instance();
    auto* truck = LevelStart_Truck_Unloading::Instance();
    ASSERT_TRUE(level && truck);
    std::vector<bh::Object*> copies;
    for (auto& c : level->All_Objs_GatherAble) copies.push_back(&c->object());
    ASSERT_FALSE(copies.empty());
    const bh::Vec3 full = copies.front()->localScale;
    int landed = 0;
    // Starts at 1, the ratio of a full-size copy, so the final check passes only if some copy was
    // really measured below half size in the air.
    float smallestMidFlight = 1;
    while (landed < static_cast<int>(copies.size())) {
        ASSERT_LT(world->time().time, 60.0) << "the truck never finished";
        // Sampled before the frame so that the mid-flight branch skips a frame in which a new copy
        // leaves. With 3 sent and 2 landed before the frame, and neither count moving, copy index
        // 2 is the one measured.
        int sent = truck->copiesSent;
        frame();
        // Counts stand in for identity here: the n-th landing is taken to be entry n - 1 of the
        // list.
        if (truck->copiesLanded > landed) {
            // Read in the frame of the landing, before the landing punch moves the scale.
            bh::Object& c = *copies[static_cast<size_t>(truck->copiesLanded - 1)];
            EXPECT_NEAR(c.localScale.x, full.x, 0.02f) << "copy " << truck->copiesLanded - 1;
            landed = truck->copiesLanded;
        } else if (truck->copiesSent == sent && sent > landed) {
            bh::Object& c = *copies[static_cast<size_t>(sent - 1)];
            smallestMidFlight = std::min(smallestMidFlight, c.localScale.x / full.x);
        }
    }
    EXPECT_LT(smallestMidFlight, 0.5f) << "it grows during the flight, from nothing";
}
