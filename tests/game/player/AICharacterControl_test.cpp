// The navigation controller (game/dining) through real scenes; the player's last walk of a
// level and every customer, waiter and worker use it.
#include "game/dining/AICharacterControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PlayerScene.h"
#include "game/player/PlayerDriverCommands.h"

using namespace playertest;

namespace {

// Borrowed pointers into the scene's world; they are usable only while the PlayerScene that made
// them lives.
struct Character {
    bh::Object* obj;
    bh::NavMeshAgent* agent;
    AICharacterControl* control;
};

// Position and agent settings are written between beginConstruction and endConstruction, so they
// are in place when construction of the object ends. The stopping distance of 0.5 is the number
// that the arrival checks in these tests compare with, plus a tolerance of 0.001.
Character makeCharacter(PlayerScene& s, Vec3 at, const std::string& name = "Customer") {
    s.world.beginConstruction();
    bh::Object& o = s.world.createObject(name);
    o.localPosition = at;
    auto* agent = o.addComponent<bh::NavMeshAgent>();
    agent->stoppingDistance = 0.5f;
    agent->radius = 0.4f;
    o.addComponent<bh::HumanoidMover>();
    auto* c = o.addComponent<AICharacterControl>();
    s.world.endConstruction(&o);
    return {&o, agent, c};
}

// A bare object without components: a target needs nothing but a position.
bh::Object& point(PlayerScene& s, Vec3 at, const std::string& name = "Seat") {
    bh::Object& o = s.world.createObject(name);
    o.localPosition = at;
    return o;
}

// Distance on the ground plane. Height is left out, so a target above or below the character's
// root does not spoil an arrival check; from (0, 0, -5) to (3, 2, -1) it is 5.
float flat(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

TEST(AICharacterControl, ReachesATargetBehindAnObstacleAndCallsBackExactlyOnce) {
    PlayerScene s(false);
    // The box is centred on the straight line from z = -5 to z = 5 and reaches 4 units to either
    // side, so the direct way is blocked and the path has to bend round an end.
    s.box({0, 0, 0}, {8, 1, 1});
    Character c = makeCharacter(s, {0, 0, -5});
    bh::Object& seat = point(s, {0, 0, 5});
    int calls = 0;
    bh::Object* who = nullptr;
    bool crossed = false;
    s.frames(1);
    c.control->SetTarget(&seat, [&](bh::Object& o) {
        ++calls;
        who = &o;
    });
    // Stops at the first callback, or gives up after 1200 frames so that a character that never
    // arrives fails the test instead of hanging it.
    for (int i = 0; i < 20 * 60 && calls == 0; ++i) {
        s.frames(1);
        Vec3 p = c.obj->position();
        // Checked after each frame and never reset, so a single frame inside the box's footprint
        // is enough to fail the test later.
        crossed = crossed || (std::fabs(p.x) < 4.0f && std::fabs(p.z) < 0.5f);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(who, c.obj);
    EXPECT_FALSE(crossed) << "walked around the obstacle, not through it";
    EXPECT_LE(flat(c.obj->position(), seat.position()), 0.5f + 1e-3f);
    EXPECT_TRUE(c.control->ReachedTarget);
    s.frames(5 * 60);
    EXPECT_EQ(calls, 1) << "standing at the target calls back no more";
}

// The first target is 16 units away and the second is set after 60 frames, while the walk is still
// under way. The long run afterwards gives a leftover first callback time to show itself.
TEST(AICharacterControl, NewTargetBeforeArrivalReplacesTheCallback) {
    PlayerScene s(false);
    Character c = makeCharacter(s, {-8, 0, 0});
    bh::Object& first = point(s, {8, 0, 0}, "First");
    bh::Object& second = point(s, {-8, 0, 8}, "Second");
    int firstCalls = 0, secondCalls = 0;
    s.frames(1);
    c.control->SetTarget(&first, [&](bh::Object&) { ++firstCalls; });
    s.frames(60);
    c.control->SetTarget(&second, [&](bh::Object&) { ++secondCalls; });
    s.frames(15 * 60);
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_LE(flat(c.obj->position(), second.position()), 0.5f + 1e-3f);
}

// The offset of 0.2 by 0.1 is a distance of about 0.22, already inside the stopping distance of
// 0.5. Arrival therefore depends on the path alone, not on walking.
TEST(AICharacterControl, TargetWithinStoppingDistanceFiresInTheFirstFrameWithAPath) {
    PlayerScene s(false);
    Character c = makeCharacter(s, {2, 0, 2});
    bh::Object& seat = point(s, {2.2f, 0, 2.1f});
    s.frames(1);
    int calls = 0;
    long long firedAt = -1;
    c.control->SetTarget(&seat, [&](bh::Object&) {
        ++calls;
        firedAt = s.world.time().frameCount;
    });
    // No frame runs between SetTarget and this read, so it is the count at the moment of the
    // request. If it is 10, the callback has to come in frame 12.
    const long long setAt = s.world.time().frameCount;
    // Frame 1 asks for the path (pending: no arrival, however short the distance); the crowd
    // plans it at the end of that frame; frame 2 is the first with a path.
    s.frames(1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(c.agent->hasPath());
    s.frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(firedAt, setAt + 2);
}

TEST(AICharacterControl, UnreachableTargetNeverFires) {
    PlayerScene s(false);
    // An island beyond the floor's edge, and a point in the middle of nowhere.
    s.world.beginConstruction();
    bh::Object& island = s.world.createObject("Island");
    island.localPosition = {16, 0, 0};
    // Centred on x = 16 with a width of 6, the surface covers x from 13 to 19. It is walkable in
    // itself, but no walkable ground joins it to the floor.
    island.addComponent<bh::NavSurface>()->size = {6, 0, 6};
    s.world.endConstruction(&island);
    Character c = makeCharacter(s, {0, 0, 0});
    Character d = makeCharacter(s, {0, 0, 3}, "Other");
    bh::Object& onIsland = point(s, {16, 0, 0});
    bh::Object& nowhere = point(s, {0, 0, 80});
    int calls = 0;
    s.frames(1);
    c.control->SetTarget(&onIsland, [&](bh::Object&) { ++calls; });
    d.control->SetTarget(&nowhere, [&](bh::Object&) { ++calls; });
    s.frames(15 * 60);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(c.control->ReachedTarget);
    // Dis must stay above the stopping distance even after 900 frames: getting as near as the
    // floor allows does not count as arrival.
    EXPECT_GT(c.control->Dis, c.agent->stoppingDistance);
    EXPECT_FALSE(d.control->ReachedTarget);
}

// The callback calls SetTarget on the controller that is just invoking it. If the controller
// cleared its stored callback after the call returned, it would wipe the new one, and B would
// never be logged.
TEST(AICharacterControl, CallbackThatSetsTheNextTargetKeepsItsNewCallback) {
    PlayerScene s(false);
    Character c = makeCharacter(s, {-6, 0, 0});
    bh::Object& a = point(s, {0, 0, 0}, "A");
    bh::Object& b = point(s, {6, 0, 0}, "B");
    std::vector<std::string> log;
    s.frames(1);
    c.control->SetTarget(&a, [&](bh::Object& who) {
        log.push_back("A");
        // A seated customer's table sends him on at once (the exit, the next seat).
        who.getComponent<AICharacterControl>()->SetTarget(&b,
                                                          [&](bh::Object&) { log.push_back("B"); });
    });
    s.frames(15 * 60);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "A");
    EXPECT_EQ(log[1], "B");
    EXPECT_LE(flat(c.obj->position(), b.position()), 0.5f + 1e-3f);
}

TEST(AICharacterControl, CharacterPlacedOffTheMeshStillArrives) {
    PlayerScene s(false);
    // The entrance lies a step beyond the floor, as spawn points sometimes do.
    Character c = makeCharacter(s, {0, 0, -11.5f}, "Customer");
    bh::Object& seat = point(s, {3, 0, 3});
    int calls = 0;
    s.frames(1);
    // One frame is enough to bring the character onto the mesh, before any target is set. The walk
    // that follows thus starts from a valid place.
    EXPECT_TRUE(s.world.system<bh::NavMesh>().isOnMesh(c.obj->position()));
    c.control->SetTarget(&seat, [&](bh::Object&) { ++calls; });
    s.frames(10 * 60);
    EXPECT_EQ(calls, 1);
}

// Rotation has a single owner: the agent moves the position and the mover turns the body. With
// both writing the rotation they would work against each other.
TEST(AICharacterControl, MoverTurnsTheCharacterAndTheAgentDoesNot) {
    PlayerScene s(false);
    Character c = makeCharacter(s, {-6, 0, 0});
    bh::Object& goal = point(s, {6, 0, 0});
    s.frames(1);
    EXPECT_FALSE(c.agent->updateRotation);
    EXPECT_TRUE(c.agent->updatePosition);
    c.control->SetTarget(&goal, [](bh::Object&) {});
    s.frames(60);
    bh::Vec3 f = c.obj->forward();
    // A forward x above 0.9 means that the character faces within about 26 degrees of its goal
    // along +x.
    EXPECT_GT(f.x, 0.9f) << "faces its way";
    auto* mover = c.obj->getComponent<bh::HumanoidMover>();
    EXPECT_GT(mover->forwardAmount(), 0.5f);
    s.frames(10 * 60);
    EXPECT_EQ(mover->forwardAmount(), 0.0f) << "stands at the target";
}

TEST(PlayerDriverCommands, TeleportPutsThePlayerOnTheMeshAndWalkToArrives) {
    PlayerScene s;
    // This frame has to come before the flag is set, because the scene references' Start clears
    // it.
    s.frames(1);
    ReferenceManager::IsGameStart = true;
    s.box({0, 0, 3}, {4, 1, 1});
    // The point lies at the centre of the box, where nobody can stand. The nearest free ground is
    // beyond a face half a unit away, which is why the teleport may miss the point by up to 1
    // unit.
    bh::Object& inside = point(s, {0, 0.5f, 3}, "CounterTop");
    bh::Object& truck = point(s, {6, 0, 8}, "Truck");
    s.frames(1);
    std::string error;
    ASSERT_TRUE(PlayerDriverCommands::teleport(s.world, inside, error)) << error;
    bh::NavMesh& mesh = s.world.system<bh::NavMesh>();
    EXPECT_TRUE(mesh.isOnMesh(s.player->position()));
    EXPECT_LT(flat(s.player->position(), inside.position()), 1.0f);

    // The stick is held forward for the whole walk. Were the joystick control still active, it
    // would pull the player off the path.
    PlayerDriverCommands::joystick(0, 1);
    std::shared_ptr<bool> arrived = PlayerDriverCommands::walkTo(s.world, truck, error);
    ASSERT_TRUE(arrived) << error;
    EXPECT_FALSE(s.control->enabled()) << "the joystick lets go during the walk";
    // walkTo only starts the walk; the shared flag turns true on arrival, so frames have to be run
    // until then.
    for (int i = 0; i < 15 * 60 && !*arrived; ++i) s.frames(1);
    EXPECT_TRUE(*arrived);
    EXPECT_LE(flat(s.player->position(), truck.position()), 0.3f + 1e-3f);
    EXPECT_TRUE(s.control->enabled()) << "back on the joystick";
    EXPECT_FALSE(s.agent->enabled());
    // The joystick command takes no world, so its value is not tied to this scene and is put back
    // to zero here.
    PlayerDriverCommands::joystick(0, 0);
    PlayerDriverCommands::endWalk(s.world);

    // A scene built with false has no player: teleport must return false and give the reason in
    // the error string.
    PlayerScene empty(false);
    EXPECT_FALSE(PlayerDriverCommands::teleport(empty.world, truck, error));
    EXPECT_EQ(error, "no player in the loaded level");
}
