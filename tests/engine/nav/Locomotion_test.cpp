// The humanoid mover and the joystick control on real scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "NavScene.h"
#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/ThirdPersonUserControl.h"

using namespace navtest;

namespace {

// Heading in degrees from -180 to 180: 0 faces +z and 90 faces +x, because x is passed to atan2
// first.
float yawOf(const bh::Object& o) {
    Vec3 f = o.forward();
    return std::atan2(f.x, f.z) * bh::kRad2Deg;
}

// Plain pointers into the scene's world, valid only while the NavScene lives. The control is null
// when makeWalker was told to leave it out.
struct Walker {
    bh::Object* obj;
    bh::HumanoidMover* mover;
    bh::Animator* animator;
    bh::ThirdPersonUserControl* control;
};

// Builds the player between beginConstruction and endConstruction, so its parts and settings are
// in place when construction ends. The animator sits on a child object, so the mover has to find
// it below its own object.
Walker makeWalker(NavScene& s, Vec3 at, bool withControl) {
    s.world.beginConstruction();
    bh::Object& o = s.world.createObject("Player");
    o.localPosition = at;
    bh::Object& model = s.world.createObject("Model", &o);
    auto* anim = model.addComponent<bh::Animator>();
    auto* mover = o.addComponent<bh::HumanoidMover>();
    // The tests read the speed back under this exact name, so both spellings must change together.
    mover->speedParameter = "Verticle";
    bh::ThirdPersonUserControl* control = nullptr;
    if (withControl) control = o.addComponent<bh::ThirdPersonUserControl>();
    s.world.endConstruction(&o);
    return {&o, mover, anim, control};
}

// Each test's NavScene is a world on a context of its own: its input starts released.
class Locomotion : public ::testing::Test {};

}  // namespace

TEST_F(Locomotion, MoverTurnsTowardItsMotionAtItsTurnSpeedAndAnimates) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    Walker w = makeWalker(s, {0, 0, 0}, false);
    // With both turn speeds equal, the result doesn't depend on how the mover chooses between
    // them: 90 / 60 = 1.5 degrees a frame.
    w.mover->stationaryTurnSpeed = 90;
    w.mover->movingTurnSpeed = 90;
    s.frames(1);
    // Sideways to the right: turns 90 degrees per second, a sixtieth of it per frame.
    w.mover->Move({3.5f, 0, 0});
    EXPECT_NEAR(yawOf(*w.obj), 1.5f, 0.01f);
    // Turn is the angle still to go as a share of 90 degrees: 88.5 / 90 = 0.983.
    EXPECT_NEAR(w.animator->GetFloat("Turn"), (90 - 1.5f) / 90, 1e-3f);
    // The part of the motion along the facing is cos(88.5 degrees) = 0.026, just inside the
    // margin.
    EXPECT_NEAR(w.animator->GetFloat("Forward"), 0.0f, 0.03f) << "moving sideways is not forward";
    EXPECT_NEAR(w.obj->position().x, 3.5f / 60, 1e-3f) << "no agent: the mover moves the object";
    // A quarter turn takes 60 calls at 1.5 degrees. With the first call there are 71, so the turn
    // is finished and must not overshoot.
    for (int i = 0; i < 70; ++i) {
        w.mover->Move({3.5f, 0, 0});
        s.frames(1);
    }
    EXPECT_NEAR(yawOf(*w.obj), 90.0f, 0.01f);
    EXPECT_NEAR(w.animator->GetFloat("Forward"), 1.0f, 1e-3f);
    EXPECT_NEAR(w.animator->GetFloat("Verticle"), 1.0f, 1e-3f);
    EXPECT_TRUE(w.animator->GetBool("OnGround"));
    EXPECT_TRUE(w.animator->GetBool("IsWalking"));
    // Half of 3.5 gives half of Forward, so the value scales with speed once the object faces its
    // motion.
    w.mover->Move({1.75f, 0, 0});
    EXPECT_NEAR(w.animator->GetFloat("Forward"), 0.5f, 1e-3f);
    Vec3 at = w.obj->position();
    w.mover->StandStill();
    EXPECT_EQ(w.animator->GetFloat("Forward"), 0.0f);
    EXPECT_EQ(w.animator->GetFloat("Turn"), 0.0f);
    EXPECT_FALSE(w.animator->GetBool("IsWalking"));
    EXPECT_EQ(w.obj->position(), at);
}

TEST_F(Locomotion, MoverKeepsToTheMeshAndLeavesAgentMovesToTheAgent) {
    NavScene s;
    s.floor({0, 0, 0}, 10, 10);
    Walker w = makeWalker(s, {4, 0, 0}, false);
    s.frames(1);
    // No frame runs between the calls, yet each moves 3 / 60 m. Together they ask for 6 m from x =
    // 4, far past the edge at 5.
    for (int i = 0; i < 120; ++i) w.mover->Move({3, 0, 0});
    EXPECT_TRUE(s.nav().isOnMesh(w.obj->position()));
    // The mesh ends an agent radius before the edge, at 5 - 0.4 = 4.6. The rest is slack.
    EXPECT_LT(w.obj->position().x, 4.7f);

    bh::NavMeshAgent& a = s.agent({-3, 0, 0}, "Customer");
    auto* m = a.object().addComponent<bh::HumanoidMover>();
    s.frames(1);
    Vec3 at = a.object().position();
    // No frame runs before the checks, so the agent gets no chance to move the object and any
    // change would come from the mover.
    m->Move({3, 0, 0});
    EXPECT_EQ(a.object().position(), at) << "the agent moves its object, the mover only turns it";
    EXPECT_GT(yawOf(a.object()), 0.0f);
}

TEST_F(Locomotion, JoystickWalksAtForwardSpeedAndTurnsTowardTheStick) {
    NavScene s;
    s.floor({0, 0, 0}, 40, 40);
    Walker w = makeWalker(s, {0, 0, 0}, true);
    w.control->forwardSpeed = 4;
    w.control->turnSpeed = 180;
    s.frames(1);
    // The stick keeps this value until it is set again, as if held. Sixty frames are one second,
    // so the walk covers forwardSpeed, 4 m.
    bh::Input::setJoystick(0, 1);
    s.frames(60);
    EXPECT_NEAR(w.obj->position().z, 4.0f, 0.05f);
    EXPECT_NEAR(w.obj->position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(w.animator->GetFloat("Forward"), 1.0f, 1e-3f);
    // Half deflection to the right: half speed; a quarter turn at 180 degrees per second.
    bh::Input::setJoystick(0.55f, 0);
    Vec3 from = w.obj->position();
    s.frames(15);
    // Fifteen frames are a quarter of a second: 180 / 4 = 45 degrees.
    EXPECT_NEAR(yawOf(*w.obj), 45.0f, 1.0f);
    s.frames(45);
    // One second at half speed is 2 m straight along x, although the body was still turning for
    // the first half. Motion follows the stick, not the facing.
    EXPECT_NEAR(w.obj->position().x - from.x, 2.0f, 0.05f);
    EXPECT_NEAR(yawOf(*w.obj), 90.0f, 0.01f);
    // Let go: stands.
    bh::Input::setJoystick(0, 0);
    from = w.obj->position();
    s.frames(10);
    // Exact equality: the player doesn't coast after the stick is released.
    EXPECT_EQ(w.obj->position(), from);
    EXPECT_EQ(w.animator->GetFloat("Forward"), 0.0f);
}

TEST_F(Locomotion, StickUpFollowsTheViewReference) {
    NavScene s;
    s.floor({0, 0, 0}, 40, 40);
    Walker w = makeWalker(s, {0, 0, 0}, true);
    bh::Object& cam = s.world.createObject("Camera");
    cam.localRotation = bh::Quat::euler({40, -90, 0});  // looking down and toward -x
    w.control->viewReference = &cam;
    s.frames(1);
    bh::Input::setJoystick(0, 1);
    s.frames(30);
    // The camera's yaw sends stick up toward -x. Its downward tilt must not drain the walk: half a
    // second has to cover over 1.5 m.
    EXPECT_LT(w.obj->position().x, -1.5f);
    EXPECT_NEAR(w.obj->position().z, 0.0f, 1e-3f);
}

TEST_F(Locomotion, HoldingTheStickIntoWallsAndCountersNeverLeavesTheWalkableArea) {
    NavScene s;
    s.floor({0, 0, 0}, 12, 12);
    s.obstacle({0, 0, 6}, {12.3f, 1.6f, 0.3f}, 0, true, "Wall_Back");
    s.obstacle({-6, 0, 0}, {0.3f, 1.6f, 12}, 0, true, "Wall_Left");
    s.obstacle({0, 0, 2}, {4, 1, 1.2f}, 0, true, "Counter");
    Walker w = makeWalker(s, {0, 0, 0}, true);
    s.frames(1);
    struct Push {
        float x, y;
        const char* toward;
    };
    // Every direction of the stick, straight and slanting, from spots next to each hazard.
    const Push pushes[] = {{0, 1, "counter"},    {0.7f, 0.7f, "counter, slanting"},
                           {-1, 0, "left wall"}, {-0.6f, 0.8f, "corner"},
                           {0, -1, "open edge"}, {1, 0.2f, "right edge"}};
    // The player isn't put back between pushes, so each starts where the last one ended.
    // Reordering the table changes which hazards are reached.
    for (const Push& p : pushes) {
        bh::Input::setJoystick(p.x, p.y);
        // Four seconds a push, checked after each frame, so a brief slip off the mesh is caught
        // too.
        for (int i = 0; i < 240; ++i) {
            s.frames(1);
            Vec3 at = w.obj->position();
            ASSERT_TRUE(s.nav().isOnMesh(at)) << p.toward << " at " << at.x << "," << at.z;
            // The counter's half sizes, 2 and 0.6, grown by 0.35: slightly less than the agent
            // radius of 0.4, to allow for the mesh's rounding.
            ASSERT_FALSE(insideXZ(at, {0, 0, 2}, 2.0f + 0.35f, 0.6f + 0.35f)) << p.toward;
            // The wall's inner face is at 6 - 0.15 = 5.85, and 0.35 of clearance leaves 5.5.
            ASSERT_LT(at.z, 6.0f - 0.15f - 0.35f) << p.toward;
            ASSERT_GT(at.x, -6.0f + 0.15f + 0.35f) << p.toward;
        }
    }
    // Slanting along the counter's front slides sideways instead of sticking.
    w.obj->setPosition({-1, 0, 0.5f});
    s.frames(1);
    bh::Input::setJoystick(0.6f, 0.8f);
    s.frames(60);
    // Starting at x = -1, this asks for more than 1.5 m sideways within a second while the counter
    // blocks the way forward.
    EXPECT_GT(w.obj->position().x, 0.5f);
}

TEST_F(Locomotion, ClosedGateHoldsThePlayer) {
    NavScene s;
    s.floor({0, 0, 0}, 20, 20);
    Walker w = makeWalker(s, {0, 0, 0}, true);
    bool open = false;
    // The gate reads the local variable by reference each time it is asked, so changing the
    // variable opens or shuts it without setting canMove again.
    w.control->canMove = [&] { return open; };
    s.frames(1);
    bh::Input::setJoystick(1, 0);
    s.frames(30);
    EXPECT_EQ(w.obj->position(), Vec3(0, 0, 0));
    open = true;
    s.frames(30);
    EXPECT_GT(w.obj->position().x, 1.0f);
    open = false;
    Vec3 at = w.obj->position();
    s.frames(30);
    // The stick is still held here, so only the gate can be what stops the walk.
    EXPECT_EQ(w.obj->position(), at);
    EXPECT_EQ(w.animator->GetFloat("Forward"), 0.0f) << "held mid-walk: stands";
}
