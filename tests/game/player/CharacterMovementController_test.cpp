/*
 * Runs the player's movement, animation, ground probe and hand IK in a small scene, advancing it
 * frame by frame and reading the results back from the components. Movement waits for the static
 * flag ReferenceManager::IsGameStart, which has to be set after the first frame. Once it is set, a
 * frame probes the ground, updates isGrounded and passes the speed to the animator, while physics
 * steps lift the root when it is not grounded. The probe and the animation handler are also called
 * directly, without a frame.
 */
#include "game/player/CharacterMovementController.h"

#include <gtest/gtest.h>

#include "PlayerScene.h"

using namespace playertest;

TEST(CharacterMovementController, BeforeTheStartNeitherFrameNorPhysicsStepWorkRuns) {
    PlayerScene s;
    s.movement->isGrounded = false;  // a physics step would move the root now
    s.movement->velocity = {0, 3, 0};
    // Stick and jump key are both held while the game has not started, so any input that leaks
    // past the flag would move the player or change the velocity.
    bh::Input::setJoystick(0, 1);
    bh::Input::setKey(bh::Key::Space, true);
    s.frames(30);
    EXPECT_FALSE(s.animator->hasParameter("Verticle"));
    EXPECT_FALSE(s.probe->isHitting) << "the ground probe did not cast";
    EXPECT_FALSE(s.movement->isGrounded);
    EXPECT_EQ(s.movement->velocity.y, 3.0f);
    EXPECT_EQ(s.player->position(), Vec3(0, 0, 0)) << "neither walked nor moved vertically";

    ReferenceManager::IsGameStart = true;
    s.frames(1);
    EXPECT_EQ(s.animator->GetFloat("Verticle"), 1.0f) << "CurrentSpeed";
    EXPECT_TRUE(s.probe->isHitting);
    // Space is still down from before the start, but it is no new press, so the player is grounded
    // instead of jumping.
    EXPECT_TRUE(s.movement->isGrounded);
    // Together with the frame above this makes 60 frames of walking, after which about 5 units are
    // expected.
    s.frames(59);
    EXPECT_NEAR(s.player->position().z, 5.0f, 0.15f) << "walks at Farward_Speed";
    EXPECT_EQ(s.control->turnSpeed, 540.0f);
}

TEST(CharacterMovementController, SpaceLiftsTheRootForAtMostOneFrame) {
    PlayerScene s;
    s.frames(1);  // the scene references' Start clears the flag; the button sets it later
    ReferenceManager::IsGameStart = true;
    s.frames(3);
    // Taken after a few frames of play, so that the lift is measured from the settled standing
    // height.
    const float y0 = s.player->position().y;
    bh::Input::setKey(bh::Key::Space, true);
    s.frames(1);  // the press is seen: not grounded, vertical speed 20
    EXPECT_FALSE(s.movement->isGrounded);
    s.frames(1);  // the physics steps of the next frame lift; then the frame grounds it
    EXPECT_TRUE(s.movement->isGrounded);
    const float lift = s.player->position().y - y0;
    EXPECT_GT(lift, 0.0f);
    // The bound is the jump speed times one fixed step: however the steps fall, the root may rise
    // for no longer than that.
    EXPECT_LE(lift, s.movement->JumpVelocity * s.world.time().fixedDeltaTime + 1e-4f);
    s.frames(10);
    EXPECT_NEAR(s.player->position().y - y0, lift, 1e-5f) << "held key: no second jump";
}

TEST(CharacterMovementController, StartFindsTheHandIKOnTheAnimationHandlersObject) {
    PlayerScene s;
    s.frames(1);
    EXPECT_EQ(s.movement->iKControl_Player.get(), s.ik);
}

// The first handler is built outside any scene, which shows that the two entries come from
// construction and not from a scene's setup.
TEST(AnimationHandler, StartsWithIdleAndWalkingAndWritesVerticle) {
    AnimationHandler h;
    ASSERT_EQ(h.animationBases.size(), 2u);
    EXPECT_EQ(h.animationBases[0].animationType, AnimationType::Idle);
    EXPECT_EQ(h.animationBases[0].PrameterName, "Idle");
    EXPECT_EQ(h.animationBases[1].animationType, AnimationType::IsWalking);
    EXPECT_EQ(h.animationBases[1].PrameterName, "IsWalking");
    PlayerScene s;
    s.handler->UpdateAnimationState(0.75f);
    EXPECT_EQ(s.animator->GetFloat("Verticle"), 0.75f);
}

TEST(RayCaster, CastsAlongItsOriginsForwardWithinLengthAndLayers) {
    PlayerScene s;
    struct Case {
        float length;
        uint32_t layers;
        bool hits;
        const char* what;
    };
    // The floor is 0.5 below the probe's origin, so a length of 1.0 reaches it and 0.3 does not.
    // Layers are bit masks: 1u << 3 selects layer 3 alone.
    const Case cases[] = {{1.0f, 1u << kGroundLayer, true, "the floor below"},
                          {0.3f, 1u << kGroundLayer, false, "too short"},
                          {1.0f, 1u << 3, false, "another layer"},
                          {1.0f, bh::Physics::kAllLayers, true, "every layer"}};
    for (const Case& c : cases) {
        s.probe->RayLength = c.length;
        s.probe->Interactable_Layers = c.layers;
        EXPECT_EQ(s.probe->CastRay(), c.hits) << c.what;
        EXPECT_EQ(s.probe->isHitting, c.hits) << c.what;
        if (c.hits) {
            EXPECT_NEAR(s.probe->hit.distance, 0.5f, 1e-3f) << c.what;
        }
    }
    // Without an origin there is nothing to cast from, and the probe reports no hit.
    s.probe->Orign = nullptr;
    EXPECT_FALSE(s.probe->CastRay());
}

TEST(IKControl, HandsReachForTheirTargetsOnlyWhileActive) {
    PlayerScene s;
    bh::Object& right = s.world.createObject("RightGrip");
    right.localPosition = {0.3f, 1, 0.5f};
    s.ik->rightHandObj = &right;
    s.ik->ikActive = true;
    // The weights are written during a frame, so one has to run after each change of ikActive
    // before they can be read.
    s.frames(1);
    using G = bh::AvatarIKGoal;
    EXPECT_EQ(s.animator->GetIKPositionWeight(G::RightHand), 1.0f);
    EXPECT_EQ(s.animator->GetIKRotationWeight(G::RightHand), 1.0f);
    EXPECT_EQ(s.animator->GetIKPosition(G::RightHand), right.position());
    EXPECT_EQ(s.animator->GetIKPositionWeight(G::LeftHand), 0.0f) << "no target: left alone";
    s.ik->ikActive = false;
    s.frames(1);
    EXPECT_EQ(s.animator->GetIKPositionWeight(G::RightHand), 0.0f);
    EXPECT_EQ(s.animator->GetIKRotationWeight(G::RightHand), 0.0f);
}
