/*
 * Constructing a PlayerScene creates a world with one scene, adds the references object and the
 * floor, and then calls makePlayer unless the caller passes false. Objects are assembled between
 * beginConstruction and endConstruction, so their fields are filled in before the bracket closes.
 * makePlayer stores pointers to the player's parts in the struct, and tests steer and read the
 * player through them; without a player they stay null. Tests may then place obstacles with box
 * and move time forward with frames.
 */
#pragma once
// A small level for the player tests: a floor, a ground collider, the scene references and a
// player built the way the level data builds it.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/ThirdPersonUserControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/AICharacterControl.h"
#include "game/player/AnimationHandler.h"
#include "game/player/CharacterMovementController.h"
#include "game/player/IKControl.h"
#include "game/player/RayCaster.h"

namespace playertest {

using bh::Vec3;

// This is a layer index, not a mask. The floor takes it as it is, while the ground probe shifts 1
// by it, which gives 4096.
constexpr int kGroundLayer = 12;

struct PlayerScene {
    bh::World world;
    // The reference is bound from world in the constructor's initializer list, so world has to
    // stay declared above it.
    bh::Scene& scene;
    bh::Object* player = nullptr;
    CharacterMovementController* movement = nullptr;
    bh::ThirdPersonUserControl* control = nullptr;
    bh::Animator* animator = nullptr;
    AnimationHandler* handler = nullptr;
    RayCaster* probe = nullptr;
    IKControl* ik = nullptr;
    AICharacterControl* navControl = nullptr;
    bh::NavMeshAgent* agent = nullptr;

    explicit PlayerScene(bool withPlayer = true) : scene(world.createScene("Level_01")) {
        ReferenceManager::IsGameStart = false;
        world.beginConstruction();
        bh::Object& refs = world.createObject("References");
        refs.addComponent<ReferenceManager>();
        world.endConstruction(&refs);
        world.beginConstruction();
        bh::Object& floor = world.createObject("Floor");
        floor.layer = kGroundLayer;
        floor.addComponent<bh::NavSurface>()->size = {20, 0, 20};
        auto* ground = floor.addComponent<bh::BoxCollider>();
        ground->size = {20, 0.1f, 20};
        // With a thickness of 0.1, a centre at -0.05 puts the top face at y = 0, the height at
        // which the player is placed.
        ground->center = {0, -0.05f, 0};
        world.endConstruction(&floor);
        if (withPlayer) makePlayer({0, 0, 0});
    }
    // The flag is static and outlives the world, so it is cleared here as well as in the
    // constructor; a test that starts the game does not affect the next one.
    ~PlayerScene() { ReferenceManager::IsGameStart = false; }

    bh::NavObstacle& box(Vec3 pos, Vec3 size, const std::string& name = "Counter") {
        world.beginConstruction();
        bh::Object& o = world.createObject(name);
        o.localPosition = pos;
        auto* b = o.addComponent<bh::NavObstacle>();
        b->size = size;
        // Lifting the centre by half the height makes pos the middle of the base: a box 2 high
        // gets its centre at 1 and stands on pos.y.
        b->center = {0, size.y * 0.5f, 0};
        world.endConstruction(&o);
        return *b;
    }

    /// The player as the level data lays it out: the root with its movement, joystick control,
    /// mover, collider and the switched-off navigation pair; the model child with the animator,
    /// the animation handler and the hand IK; the ground probe; the coin picker; the stack holder.
    void makePlayer(Vec3 at) {
        world.beginConstruction();
        bh::Object& p = world.createObject("Player");
        p.layer = 8;
        p.tag = "Player";
        p.localPosition = at;
        movement = p.addComponent<CharacterMovementController>();
        control = p.addComponent<bh::ThirdPersonUserControl>();
        p.addComponent<bh::HumanoidMover>();
        auto* body = p.addComponent<bh::CapsuleCollider>();
        body->center = {0, 0.9f, 0};
        agent = p.addComponent<bh::NavMeshAgent>();
        agent->setEnabled(false);
        agent->stoppingDistance = 0.3f;
        navControl = p.addComponent<AICharacterControl>();
        navControl->setEnabled(false);

        bh::Object& model = world.createObject("Model", &p);
        animator = model.addComponent<bh::Animator>();
        handler = model.addComponent<AnimationHandler>();
        handler->animator = animator;
        ik = model.addComponent<IKControl>();

        bh::Object& probeOrigin = world.createObject("GroundProbe", &p);
        // The ray starts 0.5 above the player's origin and is 1.0 long, so it ends 0.5 below it
        // and crosses the floor when the player stands there.
        probeOrigin.localPosition = {0, 0.5f, 0};
        probeOrigin.localRotation = bh::Quat::euler({90, 0, 0});  // looking down
        probe = probeOrigin.addComponent<RayCaster>();
        probe->Orign = &probeOrigin;
        probe->RayLength = 1.0f;
        probe->Interactable_Layers = 1u << kGroundLayer;

        bh::Object& coins = world.createObject("CoinPicker", &p);
        auto* picker = coins.addComponent<bh::CapsuleCollider>();
        picker->isTrigger = true;
        world.createObject("StackHolder", &p).localPosition = {0, 1.0f, 0.45f};

        // The wiring comes last because the handler and the probe are created after the movement
        // component, yet still before endConstruction.
        movement->Target_Parent = &p;
        movement->Player_AnimationHandler = handler;
        movement->_Gound_raycaster = probe;
        movement->Farward_Speed = 5;
        movement->Turn_Speed = 540;
        movement->CurrentSpeed = 1;
        movement->gravity = -9.81f;
        world.endConstruction(&p);
        player = &p;
    }

    // Sixty frames make one simulated second, whatever the real time taken.
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(1.0 / 60.0);
    }
};

}  // namespace playertest
