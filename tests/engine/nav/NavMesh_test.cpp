/*
 * Builds navigation meshes from flat floors and box obstacles and asks them where one can stand,
 * which way leads from one point to another, and where a step ends. Some tests call build
 * directly; others run frames, which build or cut again whatever has changed. Expected borders
 * come from a box or floor edge moved by the 0.4 m agent radius, with some slack for rounding.
 * Paths are checked by sampling points along them, because corners alone wouldn't show a segment
 * crossing an obstacle.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavScene.h"

using namespace navtest;
using bh::NavPathStatus;

namespace {

// Sums the straight pieces. An empty list or a single point gives 0.
float pathLength(const std::vector<Vec3>& c) {
    float d = 0;
    for (size_t i = 1; i < c.size(); ++i) d += bh::distance(c[i - 1], c[i]);
    return d;
}

// Every point of a polyline, sampled every 5 cm.
template <class F>
void forEachPathPoint(const std::vector<Vec3>& c, F fn) {
    for (size_t i = 1; i < c.size(); ++i) {
        float len = bh::distance(c[i - 1], c[i]);
        // At least one step, so a piece of no length doesn't divide by zero. Rounding down can
        // stretch the spacing: 0.14 m gives two steps of 7 cm. Both ends are included, so shared
        // corners are visited twice.
        int steps = std::max(1, static_cast<int>(len / 0.05f));
        for (int s = 0; s <= steps; ++s) fn(bh::lerp(c[i - 1], c[i], float(s) / steps));
    }
}

}  // namespace

TEST(NavMesh, BuildsWalkableFloorKeptClearOfItsEdges) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 10);
    ASSERT_TRUE(s.nav().build());
    EXPECT_GT(s.nav().polygonCount(), 0);
    EXPECT_TRUE(s.nav().isOnMesh({0, 0, 0}));
    // The walkable area reaches 10 - 0.4 = 9.6 and 5 - 0.4 = 4.6, so this point is 0.3 m inside on
    // both axes.
    EXPECT_TRUE(s.nav().isOnMesh({9.3f, 0, 4.3f}));
    // Within the agent radius (0.4) of the edge, and off the floor.
    EXPECT_FALSE(s.nav().isOnMesh({9.85f, 0, 0}));
    EXPECT_FALSE(s.nav().isOnMesh({0, 0, 6}));
    // On the floor's height, not above or below it.
    EXPECT_FALSE(s.nav().isOnMesh({0, 1.5f, 0}));
    Vec3 p;
    ASSERT_TRUE(s.nav().nearestPoint({0, 0.3f, 0}, p));
    // The point comes back at floor height, not at the height that was asked for.
    EXPECT_NEAR(p.y, 0.0f, 0.03f);
}

TEST(NavMesh, RaisedAndTurnedFloorsComeOutWhereTheyAre) {
    NavScene s;
    bh::NavSurface& f = s.floor({5, 1.2f, 5}, 8, 4);
    // The turn is set after the floor is made but before build, which must read the transform as
    // it is then.
    f.object().localRotation = bh::Quat::euler({0, 90, 0});
    ASSERT_TRUE(s.nav().build());
    // Turned a quarter: 4 wide along x, 8 long along z.
    EXPECT_TRUE(s.nav().isOnMesh({5, 1.2f, 8.3f}));
    // Without the turn the floor would reach x = 9 and this point would be walkable, so it shows
    // the rotation was applied.
    EXPECT_FALSE(s.nav().isOnMesh({8.3f, 1.2f, 5}));
    Vec3 p;
    ASSERT_TRUE(s.nav().nearestPoint({5, 0, 5}, p));
    EXPECT_NEAR(p.y, 1.2f, 0.03f);
}

TEST(NavMesh, SameSceneGivesTheSameMesh) {
    // The scenes differ only in where the wall stands, so any difference in the hash comes from
    // that.
    auto make = [](NavScene& s, float wallX) {
        s.floor({0, 0, 0}, 30, 20);
        s.floor({20, 0, 0}, 10, 6, "Annex");
        s.obstacle({wallX, 0, 2}, {0.3f, 2, 12}, 0, true, "Wall");
        s.obstacle({-6, 0, -4}, {2, 1, 1}, 30, true, "Counter");
        s.obstacle({8, 0, -5}, {1.5f, 1, 1.5f}, 0, true, "Machine");
        s.nav().build();
        return s.nav().contentHash();
    };
    NavScene a, b, c;
    uint64_t ha = make(a, 0), hb = make(b, 0), hc = make(c, 1);
    EXPECT_EQ(ha, hb);
    EXPECT_NE(ha, hc);
    // Building again over an existing mesh must leave nothing of the old one that changes the
    // hash.
    a.nav().build();
    EXPECT_EQ(a.nav().contentHash(), ha) << "a rebuild of an unchanged scene";
}

TEST(NavMesh, CarvedObstaclesAreWalkedAroundWithClearance) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    s.obstacle({0, 0, 0}, {6, 1, 1}, 0, true, "Counter");
    ASSERT_TRUE(s.nav().build());
    EXPECT_FALSE(s.nav().isOnMesh({0, 0, 0}));
    // The box face is at z = 0.5, so the point is only 0.1 m away from it.
    EXPECT_FALSE(s.nav().isOnMesh({2.9f, 0, 0.6f})) << "within the agent radius of the box";

    std::vector<Vec3> corners;
    ASSERT_EQ(s.nav().findPath({0, 0, -4}, {0, 0, 4}, corners), NavPathStatus::Complete);
    // Start, at least one bend and end: two corners would mean a line straight through the
    // counter.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(bh::distance(corners.front(), {0, 0, -4}), 0.0f, 0.05f);
    EXPECT_NEAR(bh::distance(corners.back(), {0, 0, 4}), 0.0f, 0.05f);
    // The straight way is 8 m. Going round an end at about x = 3.4 makes it roughly 11 m.
    EXPECT_GT(pathLength(corners), 8.0f + 2.0f);
    forEachPathPoint(corners, [](Vec3 p) {
        // The half sizes 3 and 0.5 grown by 0.3, a little under the agent radius, so a path that
        // hugs the border still passes.
        EXPECT_FALSE(insideXZ(p, {0, 0, 0}, 3.3f, 0.8f)) << p.x << "," << p.z;
    });
}

TEST(NavMesh, TurnedObstacleCarvesItsOwnFootprint) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    // 8 x 1 turned 45 degrees to the right: its long side (local x) runs from (-x, +z) to
    // (+x, -z).
    s.obstacle({0, 0, 0}, {8, 1, 1}, 45);
    ASSERT_TRUE(s.nav().build());
    // This point and the next are 2.8 m from the centre along the box's long side, which reaches 4
    // m.
    EXPECT_FALSE(s.nav().isOnMesh({2, 0, -2}));
    EXPECT_FALSE(s.nav().isOnMesh({-2, 0, 2}));
    // Inside the box's axis-aligned bounds, but well off the turned box.
    EXPECT_TRUE(s.nav().isOnMesh({2, 0, 2}));
    // These are 2.8 m from the centre across the box, which is only 0.5 m thick that way. Carving
    // by the bounds would wrongly remove them.
    EXPECT_TRUE(s.nav().isOnMesh({-2, 0, -2}));
}

TEST(NavMesh, LongWallAcrossManyTilesIsCutWholeAndItsGapUsed) {
    NavScene s;
    s.floor({0, 0, 0}, 40, 40);
    // A wall along x across the whole floor but for a door near x = 15.
    s.obstacle({-3, 0, 0}, {34, 2, 0.3f}, 0, true, "Wall");
    // The wall covers x from -20 to 14, which leaves 6 m for the door.
    ASSERT_TRUE(s.nav().build());
    // Makes sure the floor really is split into many tiles, so the wall has to be cut across their
    // borders.
    ASSERT_GT(s.nav().tileCount(), 16);
    // Probes each half metre along the wall, so a tile that was left uncut shows up with its x.
    for (float x = -19; x <= 13; x += 0.5f) EXPECT_FALSE(s.nav().isOnMesh({x, 0, 0})) << x;
    EXPECT_TRUE(s.nav().isOnMesh({16.5f, 0, 0}));
    std::vector<Vec3> corners;
    ASSERT_EQ(s.nav().findPath({-10, 0, -5}, {-10, 0, 5}, corners), NavPathStatus::Complete);
    bool throughDoor = false;
    forEachPathPoint(corners, [&](Vec3 p) {
        // The band is 20 cm wide and the samples are less than 10 cm apart, so no crossing can
        // slip between two of them.
        if (std::fabs(p.z) < 0.1f) {
            EXPECT_GT(p.x, 14.0f);
            throughDoor = true;
        }
    });
    // Without this the test would pass even if no sample ever fell in the band.
    EXPECT_TRUE(throughDoor);
}

TEST(NavMesh, PathStatusTellsReachableFromUnreachable) {
    NavScene s;
    s.floor({0, 0, 0}, 10, 10);
    s.floor({20, 0, 0}, 10, 10, "Island");
    ASSERT_TRUE(s.nav().build());
    std::vector<Vec3> corners;
    EXPECT_EQ(s.nav().findPath({0, 0, 0}, {3, 0, 3}, corners), NavPathStatus::Complete);
    // Nothing stands between the points, so the path is just its start and its end.
    EXPECT_EQ(corners.size(), 2u);
    EXPECT_EQ(s.nav().findPath({0, 0, 0}, {20, 0, 0}, corners), NavPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_LT(corners.back().x, 5.0f) << "ends at the near floor's edge";
    EXPECT_EQ(s.nav().findPath({0, 0, 0}, {0, 0, 60}, corners), NavPathStatus::Invalid);
    // The list still held the partial path from the search before, so an invalid result must clear
    // it.
    EXPECT_TRUE(corners.empty());
}

TEST(NavMesh, MoveAlongSurfaceSlidesAlongBordersAndStaysOnTheMesh) {
    NavScene s;
    s.floor({0, 0, 0}, 10, 10);
    s.obstacle({0, 0, 2}, {4, 1, 1}, 0, true, "Counter");
    ASSERT_TRUE(s.nav().build());
    // Straight into the counter: stops at its clearance.
    Vec3 p = s.nav().moveAlongSurface({0, 0, 0}, {0, 0, 2});
    EXPECT_TRUE(s.nav().isOnMesh(p));
    // The counter's front is at z = 1.5, and the agent radius puts the border at 1.1.
    EXPECT_LT(p.z, 1.12f);
    EXPECT_GT(p.z, 0.9f);
    // Slanting into it: slides along.
    Vec3 q = s.nav().moveAlongSurface(p, p + Vec3{1, 0, 1});
    // The step asks for 1 m along both axes. The free one is covered in full and only the blocked
    // one is lost.
    EXPECT_NEAR(q.x - p.x, 1.0f, 0.05f);
    EXPECT_LT(q.z, 1.12f);
    // Past the floor's edge.
    Vec3 e = s.nav().moveAlongSurface({3, 0, -3}, {3, 0, -8});
    EXPECT_TRUE(s.nav().isOnMesh(e));
    // The floor ends at z = -5, so the border is at -4.6.
    EXPECT_NEAR(e.z, -4.6f, 0.1f);
    // From off the mesh: starts from the nearest mesh point.
    Vec3 f = s.nav().moveAlongSurface({0, 0, -7}, {0, 0, -7.1f});
    EXPECT_TRUE(s.nav().isOnMesh(f));
}

TEST(NavMesh, SwitchingAnObstacleRecutsTheMeshWithinFrames) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    bh::NavObstacle& table = s.obstacle({3, 0, 3}, {2, 1, 2}, 0, true, "Table");
    s.frames(1);
    EXPECT_FALSE(s.nav().isOnMesh({3, 0, 3}));
    table.setEnabled(false);
    // Cutting may take several frames, so the test waits ten before it looks.
    s.frames(10);
    EXPECT_TRUE(s.nav().isOnMesh({3, 0, 3}));
    EXPECT_TRUE(s.nav().tilesUpToDate());
    table.object().setActive(true);
    table.setEnabled(true);
    s.frames(10);
    EXPECT_FALSE(s.nav().isOnMesh({3, 0, 3}));
    // Moved: carved again at the new place.
    table.object().localPosition = {-4, 0, -4};
    s.frames(10);
    EXPECT_TRUE(s.nav().isOnMesh({3, 0, 3}));
    // The old place must be free and the new one cut: a move changes the mesh in two places.
    EXPECT_FALSE(s.nav().isOnMesh({-4, 0, -4}));
    // Destroyed: gone from the mesh.
    s.world.destroy(table.object());
    s.frames(10);
    EXPECT_TRUE(s.nav().isOnMesh({-4, 0, -4}));
}

TEST(NavMesh, FloorsEnabledOrDisabledRebuildTheMesh) {
    NavScene s;
    EXPECT_FALSE(s.nav().hasMesh());
    bh::NavSurface& f = s.floor({0, 0, 0}, 10, 10);
    s.frames(1);
    EXPECT_TRUE(s.nav().hasMesh());
    bh::NavSurface& g = s.floor({0, 0, 20}, 10, 10, "Second");
    EXPECT_TRUE(s.nav().isOnMesh({0, 0, 20})) << "a query builds what is due";
    f.setEnabled(false);
    // One floor is switched off by its component and the other by its object. Both ways must take
    // it out of the mesh.
    g.object().setActive(false);
    s.frames(1);
    EXPECT_FALSE(s.nav().hasMesh());
    // With no mesh there is nothing to keep to, so the wanted end point comes back unchanged.
    EXPECT_EQ(s.nav().moveAlongSurface({0, 0, 0}, {1, 0, 0}), Vec3(1, 0, 0));
}

TEST(NavMesh, ObstacleMovedOrTurnedWithItsParentIsCarvedAgain) {
    // The box is remembered from its transform chain: a change up the chain must show.
    struct Case {
        const char* name;
        Vec3 parentPosition;
        float parentYaw;
        Vec3 nowFree, nowCut;  // a point the box left, a point it now covers
    };
    // The box first covers x 2.5 to 3.5 and z 2.5 to 5.5. Moving the parent puts its centre at
    // (-1, 0), so it covers (-1, 1). A quarter turn takes (3, 4) to (4, -3) and lays the long side
    // along x from 2.5 to 5.5, which covers (5, -3).
    const Case cases[] = {
        {"moved", {-4, 0, -4}, 0, {3, 0, 5}, {-1, 0, 1}},
        {"turned", {0, 0, 0}, 90, {3, 0, 5}, {5, 0, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavScene s;
        s.floor({0, 0, 0}, 20, 20);
        s.world.beginConstruction();
        bh::Object& parent = s.world.createObject("Counter");
        bh::Object& box = s.world.createObject("Box", &parent);
        box.localPosition = {3, 0, 4};
        auto* o = box.addComponent<bh::NavObstacle>();
        o->size = {1, 1, 3};
        o->center = {0, 0.5f, 0};
        s.world.endConstruction(&parent);
        s.frames(2);
        // Both points are checked before the change as well, so the later checks can't pass on a
        // mesh that was never cut.
        ASSERT_FALSE(s.nav().isOnMesh(c.nowFree));
        ASSERT_TRUE(s.nav().isOnMesh(c.nowCut));
        // Only the parent changes. The box's own local transform stays the same, so watching that
        // alone would miss the move.
        parent.localPosition = c.parentPosition;
        parent.localRotation = bh::Quat::euler({0, c.parentYaw, 0});
        s.frames(10);
        EXPECT_TRUE(s.nav().isOnMesh(c.nowFree));
        EXPECT_FALSE(s.nav().isOnMesh(c.nowCut));
    }
}
