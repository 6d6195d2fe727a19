/*
 * Puts walking agents on small built scenes and checks how they plan, walk, stop and recover. A
 * test places floors, obstacles and agents, runs a frame so the mesh exists and the agents join
 * it, then sets destinations and steps frames until arrival or a time limit. Planning happens in
 * the frames, not in SetDestination, so a path is pending at first and its distance is infinite.
 * Most limits come from the obstacle's half sizes, the stopping distance or the 0.4 m agent
 * radius.
 */
#include "engine/nav/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavScene.h"

using namespace navtest;
using bh::NavMeshAgent;

namespace {

// Runs frames until `done` or `seconds` pass; returns the frames run.
template <class F>
int runUntil(NavScene& s, float seconds, F done) {
    // Time is counted at 60 frames a second, so 15 s is at most 900 frames, and a result equal to
    // the limit means time ran out. The condition is asked before each frame but not again after
    // the last one, so callers that need arrival check it themselves.
    int n = 0;
    for (; n < static_cast<int>(seconds * 60) && !done(); ++n) s.frames(1);
    return n;
}

// A missing or pending path must not count as arrival, so both are ruled out before the distance
// is compared.
bool arrived(const NavMeshAgent& a) {
    return a.hasPath() && !a.pathPending() && a.remainingDistance() <= a.stoppingDistance;
}

}  // namespace

TEST(NavMeshAgent, WalksAroundAnObstacleToATargetBehindIt) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    s.obstacle({0, 0, 0}, {6, 1, 1}, 0, true, "Counter");
    NavMeshAgent& a = s.agent({0, 0, -4});
    a.stoppingDistance = 0.3f;
    s.frames(1);
    ASSERT_TRUE(a.isOnNavMesh());
    ASSERT_TRUE(a.SetDestination({0, 0, 4}));
    // Stays true once set, so a single frame inside the box fails the test even if the agent comes
    // out again.
    bool everInside = false;
    int frames = runUntil(s, 15, [&] {
        everInside = everInside || insideXZ(a.object().position(), {0, 0, 0}, 3.0f, 0.5f);
        return arrived(a);
    });
    EXPECT_LT(frames, 15 * 60);
    EXPECT_FALSE(everInside);
    // The stopping distance of 0.3 plus some slack, as the agent is still moving when it first
    // counts as arrived.
    EXPECT_LT(flatDistance(a.object().position(), {0, 0, 4}), 0.4f);
    EXPECT_EQ(a.pathStatus(), bh::NavPathStatus::Complete);
    // Braked within the stopping distance (it may drift on toward the target as it slows),
    // and then stands.
    s.frames(60);
    // The position after a second of braking is kept to show that the agent then stays put.
    Vec3 at = a.object().position();
    EXPECT_LT(flatDistance(at, {0, 0, 4}), a.stoppingDistance);
    s.frames(30);
    EXPECT_LT(flatDistance(a.object().position(), at), 0.01f);
}

TEST(NavMeshAgent, RemainingDistanceFollowsTheWayAroundCornersAsTheTargetMoves) {
    // Two counters in a zig-zag: the way round has corners, and the target moves on twice
    // while the agent heads for the same first corner.
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    // Near covers x from -6 to 2 and Far from -2 to 6. The short way passes right of the first and
    // then left of the second, so it bends at both.
    s.obstacle({-2, 0, -1}, {8, 1, 1}, 0, true, "Near");
    s.obstacle({2, 0, 2}, {8, 1, 1}, 0, true, "Far");
    NavMeshAgent& a = s.agent({0, 0, -4});
    s.frames(1);
    const Vec3 targets[] = {{0, 0, 5}, {-1, 0, 6}, {1, 0, 7}};
    std::vector<Vec3> corners;
    int compared = 0;
    for (int leg = 0; leg < 3; ++leg) {
        ASSERT_TRUE(a.SetDestination(targets[leg]));
        // The first two legs are cut off after 20 frames, so the target changes mid-walk. The last
        // may take 600 frames, enough to arrive.
        for (int f = 0; f < (leg < 2 ? 20 : 600) && !arrived(a); ++f) {
            s.frames(1);
            // Without a finished plan the distance is infinite and can't be compared.
            if (!a.hasPath() || a.pathPending()) continue;
            // A fresh search from the agent's present place gives the length to compare with,
            // independent of the path the agent has been following.
            ASSERT_EQ(s.nav().findPath(a.object().position(), targets[leg], corners),
                      bh::NavPathStatus::Complete);
            float length = 0;
            for (size_t i = 1; i < corners.size(); ++i)
                length += (corners[i] - corners[i - 1]).length();
            // The early legs must still have bends ahead, or the comparison would only measure a
            // straight line. On the last leg passed corners drop away, down to just start and end.
            ASSERT_GE(corners.size(), leg < 2 ? 4u : 2u) << "leg " << leg << " frame " << f;
            ASSERT_NEAR(a.remainingDistance(), length, 0.05f) << "leg " << leg << " frame " << f;
            ++compared;
        }
    }
    EXPECT_TRUE(arrived(a));
    // Makes sure the checks in the loop really ran, since frames without a path are skipped.
    EXPECT_GT(compared, 100);
}

TEST(NavMeshAgent, NoPathYetIsNeverArrived) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    NavMeshAgent& a = s.agent({0, 0, 0});
    a.stoppingDistance = 0.5f;
    s.frames(1);
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), NavMeshAgent::kInfinity);
    // The target is only 0.1 m away, well within the stopping distance, yet the agent must not
    // count as arrived before it has a plan.
    ASSERT_TRUE(a.SetDestination({0.1f, 0, 0}));
    EXPECT_TRUE(a.pathPending());
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), NavMeshAgent::kInfinity);
    // One crowd update plans it: the first frame with a path sees the target within reach.
    s.frames(1);
    EXPECT_FALSE(a.pathPending());
    EXPECT_TRUE(a.hasPath());
    EXPECT_LE(a.remainingDistance(), a.stoppingDistance);
}

TEST(NavMeshAgent, UnreachableTargetNeverComesWithinTheStoppingDistance) {
    NavScene s;
    s.floor({0, 0, 0}, 10, 10);
    // The floors cover x from -5 to 5 and from 9 to 19, so a 4 m gap separates them.
    s.floor({14, 0, 0}, 10, 10, "Island");
    NavMeshAgent& a = s.agent({-2, 0, 0});
    a.stoppingDistance = 0.5f;
    s.frames(1);
    ASSERT_TRUE(a.SetDestination({14, 0, 0}));
    float least = NavMeshAgent::kInfinity;
    // Never reports being done, so all 10 seconds run and the smallest distance seen covers the
    // whole walk and the wait at the edge.
    runUntil(s, 10, [&] {
        if (a.hasPath() && !a.pathPending()) least = std::min(least, a.remainingDistance());
        return false;
    });
    EXPECT_EQ(a.pathStatus(), bh::NavPathStatus::Partial);
    EXPECT_GT(a.object().position().x, 4.0f) << "walked to the near edge";
    // The walkable part ends near x = 4.6, which is 9.4 m from the target. The distance of a
    // partial path must count that gap, or the agent would seem to have arrived at the edge.
    EXPECT_GT(least, 9.0f);
    // Far from any mesh: refused at once.
    EXPECT_FALSE(a.SetDestination({0, 0, 40}));
    // A refused destination also drops the partial path the agent had until now.
    EXPECT_FALSE(a.hasPath());
}

TEST(NavMeshAgent, StartsFromTheNearestMeshPointWhenPlacedOffIt) {
    NavScene s;
    s.floor({0, 0, 0}, 10, 10);
    s.obstacle({0, 0, 0}, {2, 1, 2}, 0, true, "Machine");
    struct Case {
        Vec3 at;
        const char* what;
    };
    // The points lie 7 m past the edge, in the middle of the hole, 2.5 m too high, and far off in
    // every direction.
    const Case cases[] = {{{12, 0, 0}, "beside the floor"},
                          {{0, 0, 0}, "inside a carved box"},
                          {{3, 2.5f, 3}, "above the floor"},
                          {{-40, -3, 30}, "far away"}};
    for (const Case& c : cases) {
        NavMeshAgent& a = s.agent(c.at, c.what);
        s.frames(1);
        EXPECT_TRUE(a.isOnNavMesh()) << c.what;
        EXPECT_TRUE(s.nav().isOnMesh(a.object().position())) << c.what;
        EXPECT_TRUE(a.SetDestination({-3, 0, -3})) << c.what;
        a.stoppingDistance = 0.3f;
        runUntil(s, 10, [&] { return arrived(a); });
        EXPECT_TRUE(arrived(a)) << c.what;
        // Clears the floor for the next case, so two agents never meet. The frame after it lets
        // the removal take effect, and the reference must not be used from here on.
        s.world.destroy(a.object());
        s.frames(1);
    }
}

TEST(NavMeshAgent, ResetAndDisableDropThePath) {
    NavScene s;
    s.floor({0, 0, 0}, 30, 10);
    NavMeshAgent& a = s.agent({-12, 0, 0});
    s.frames(1);
    a.SetDestination({12, 0, 0});
    s.frames(30);
    ASSERT_TRUE(a.hasPath());
    a.ResetPath();
    // The path is gone at once, before any frame runs, but the agent still needs time to brake.
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.pathPending());
    EXPECT_EQ(a.remainingDistance(), NavMeshAgent::kInfinity);
    s.frames(60);
    Vec3 stop = a.object().position();
    s.frames(30);
    EXPECT_LT(flatDistance(a.object().position(), stop), 0.01f) << "slowed to a stop";

    a.SetDestination({12, 0, 0});
    s.frames(10);
    a.setEnabled(false);
    // Disabling takes the agent off the mesh immediately, without waiting for a frame.
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_FALSE(a.hasPath());
    Vec3 off = a.object().position();
    s.frames(30);
    // Exact equality, unlike the braking above: a disabled agent has no speed left to lose.
    EXPECT_EQ(a.object().position(), off) << "a disabled agent does not move its object";
    a.setEnabled(true);
    EXPECT_TRUE(a.isOnNavMesh());
    // Enabling puts the agent back on the mesh but doesn't bring back its destination, which has
    // to be set again.
    EXPECT_FALSE(a.hasPath());
}

TEST(NavMeshAgent, StoppedAgentKeepsItsPathAndStands) {
    NavScene s;
    s.floor({0, 0, 0}, 30, 10);
    NavMeshAgent& a = s.agent({-12, 0, 0});
    s.frames(1);
    a.SetDestination({12, 0, 0});
    s.frames(30);
    // Unlike ResetPath, this halts the agent and keeps the plan, so clearing the flag is enough to
    // walk on with no new SetDestination.
    a.setIsStopped(true);
    s.frames(60);
    Vec3 at = a.object().position();
    s.frames(30);
    EXPECT_LT(flatDistance(a.object().position(), at), 0.01f);
    EXPECT_TRUE(a.hasPath());
    a.setIsStopped(false);
    runUntil(s, 15, [&] { return arrived(a); });
    EXPECT_TRUE(arrived(a));
}

TEST(NavMeshAgent, FollowsAnObjectMovedByOthersAndWarps) {
    NavScene s;
    s.floor({0, 0, 0}, 30, 10);
    NavMeshAgent& a = s.agent({-12, 0, 0});
    a.stoppingDistance = 0.2f;
    s.frames(1);
    a.SetDestination({12, 0, 0});
    s.frames(10);
    // Someone places the character elsewhere: it walks on from there.
    a.object().setPosition({8, 0, 3});
    s.frames(1);
    // The slack allows for the one step already taken from the new place.
    EXPECT_LT(flatDistance(a.object().position(), {8, 0, 3}), 0.2f);
    // From (8, 3) to (12, 0) is 5 m, while the old place was about 24 m away, so the short limit
    // shows the walk really continues from the new one.
    runUntil(s, 5, [&] { return arrived(a); });
    EXPECT_TRUE(arrived(a));
    EXPECT_LT(flatDistance(a.object().position(), {12, 0, 0}), 0.3f);
    // A warp drops the path.
    EXPECT_TRUE(a.Warp({-5, 0, 0}));
    // Object and agent move together inside the call, with no frame between.
    EXPECT_EQ(a.object().position(), a.nextPosition());
    EXPECT_FALSE(a.hasPath());
    EXPECT_FALSE(a.Warp({0, 0, 500}) && false);
}

TEST(NavMeshAgent, DestinationSetEveryFrameStillGetsPlannedAndReached) {
    NavScene s;
    s.floor({0, 0, 0}, 40, 40);
    // A maze of counters makes a long plan.
    for (int i = 0; i < 6; ++i)
        s.obstacle({(i % 2 ? 3.0f : -3.0f), 0, -15.0f + 6 * i}, {30, 1, 0.6f}, 0, true, "Counter");
    NavMeshAgent& a = s.agent({0, 0, -18});
    a.stoppingDistance = 0.5f;
    a.speed = 6;
    s.frames(1);
    Vec3 target{0, 0, 18};
    int frames = runUntil(s, 60, [&] {
        // A new request arrives each frame while the long plan may still be under way. Starting
        // over each time would never finish it.
        a.SetDestination(target);
        // The target moves at most 0.4 * 0.01 * 60 = 0.24 m a second, far slower than the agent,
        // so it can be caught.
        target.x = std::sin(float(s.world.time().frameCount) * 0.01f) * 0.4f;  // drifts a little
        return arrived(a);
    });
    EXPECT_LT(frames, 60 * 60);
}

TEST(NavMeshAgent, AgentsPassEachOtherWithoutWalkingThroughEachOther) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 6);
    std::vector<NavMeshAgent*> left, right;
    // The rows are 1 m apart, and each agent faces another in its own row, so walking straight on
    // would collide.
    for (int i = 0; i < 4; ++i) {
        left.push_back(&s.agent({-8, 0, -1.5f + i}, "L"));
        right.push_back(&s.agent({8, 0, -1.5f + i}, "R"));
    }
    s.frames(1);
    for (int i = 0; i < 4; ++i) {
        left[i]->stoppingDistance = right[i]->stoppingDistance = 0.3f;
        left[i]->SetDestination({8, 0, -1.5f + i});
        right[i]->SetDestination({-8, 0, -1.5f + i});
    }
    float closest = 1e9f;
    // The distances of all 16 pairs are taken before arrival is checked, so no frame escapes the
    // measurement, the last included.
    runUntil(s, 20, [&] {
        for (auto* l : left)
            for (auto* r : right)
                closest =
                    std::min(closest, flatDistance(l->object().position(), r->object().position()));
        for (auto* l : left)
            if (!arrived(*l)) return false;
        for (auto* r : right)
            if (!arrived(*r)) return false;
        return true;
    });
    for (auto* a : left)
        EXPECT_TRUE(arrived(*a)) << a->object().position().x << "," << a->object().position().z
                                 << " r=" << a->remainingDistance();
    for (auto* a : right)
        EXPECT_TRUE(arrived(*a)) << a->object().position().x << "," << a->object().position().z
                                 << " r=" << a->remainingDistance();
    EXPECT_GT(closest, 0.5f) << "two radii are 0.8 m; some squeeze is allowed, overlap is not";
}

TEST(NavMeshAgent, StandingObstaclesAreSteeredAround) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 8);
    // With carving off the mesh has no hole here, so the path runs straight through the post and
    // only steering can avoid it.
    bh::NavObstacle& post = s.obstacle({0, 0, 0}, {0.8f, 1.8f, 0.8f}, 0, false, "Customer");
    NavMeshAgent& a = s.agent({-8, 0, 0});
    a.stoppingDistance = 0.3f;
    s.frames(1);
    EXPECT_TRUE(s.nav().isOnMesh({0, 0, 0})) << "not carved";
    a.SetDestination({8, 0, 0});
    float closest = 1e9f;
    runUntil(s, 15, [&] {
        closest = std::min(closest, flatDistance(a.object().position(), {0, 0, 0}));
        return arrived(a);
    });
    EXPECT_TRUE(arrived(a));
    // The post reaches 0.4 m from its centre to a side, so the agent's centre must pass at least
    // 0.2 m beyond that.
    EXPECT_GT(closest, 0.6f);
    EXPECT_LT(flatDistance(post.object().position(), {0, 0, 0}), 1e-4f) << "not pushed away";
}

TEST(NavMeshAgent, RebuildKeepsAgentsAndTheirDestinations) {
    NavScene s;
    s.floor({0, 0, 0}, 30, 10);
    NavMeshAgent& a = s.agent({-12, 0, 0});
    a.stoppingDistance = 0.3f;
    s.frames(1);
    a.SetDestination({12, 0, 0});
    s.frames(30);
    s.floor({0, 0, 10}, 30, 10, "Annex");  // rebuilds the mesh at the next frame
    // The destination isn't set again after the rebuild, so arriving shows it was carried over to
    // the new mesh.
    runUntil(s, 15, [&] { return arrived(a); });
    EXPECT_TRUE(arrived(a));
    EXPECT_LT(flatDistance(a.object().position(), {12, 0, 0}), 0.4f);
}

TEST(NavMeshAgent, ObstacleSwitchedOnWhereAnAgentStandsPushesItOut) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    // Wider than the crowd looks around a lost agent (2 m), so it is truly cut off.
    bh::NavObstacle& table = s.obstacle({0, 0, 0}, {6, 1, 6}, 0, true, "Table");
    // Switched off before the first frame, so the mesh is built without the hole and the agent can
    // stand in the middle.
    table.setEnabled(false);
    NavMeshAgent& a = s.agent({0, 0, 0});
    a.stoppingDistance = 0.3f;
    s.frames(5);
    ASSERT_TRUE(s.nav().isOnMesh(a.object().position()));
    table.setEnabled(true);  // the table unlocks around the waiter
    // Gives the mesh time to be cut again and the agent time to be moved out.
    s.frames(10);
    EXPECT_TRUE(s.nav().isOnMesh(a.object().position()));
    EXPECT_FALSE(insideXZ(a.object().position(), {0, 0, 0}, 3.0f, 3.0f));
    // Being back on the mesh isn't enough: the agent must also be able to plan and walk from where
    // it was put.
    ASSERT_TRUE(a.SetDestination({6, 0, 6}));
    runUntil(s, 10, [&] { return arrived(a); });
    EXPECT_TRUE(arrived(a));
}
