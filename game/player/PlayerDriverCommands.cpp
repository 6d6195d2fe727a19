/*
 * Switches the player between joystick control and navigation, and places it directly for a
 * teleport. walkTo turns the joystick control off and navigation on; toJoystick reverses that,
 * either from the arrival callback or through endWalk. Commands that need the player look it up
 * anew, so no pointer to it is kept between them.
 */
#include "game/player/PlayerDriverCommands.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/ThirdPersonUserControl.h"
#include "game/dining/AICharacterControl.h"
#include "game/player/CharacterMovementController.h"

namespace {

void toJoystick(bh::Object& player) {
    if (auto* c = player.getComponent<AICharacterControl>()) {
        // The arrival callback is replaced along with the target, so a walk cut short by endWalk
        // leaves its flag false.
        c->SetTarget(nullptr, nullptr);
        c->setEnabled(false);
    }
    if (auto* a = player.getComponent<bh::NavMeshAgent>()) a->setEnabled(false);
    if (auto* u = player.getComponent<bh::ThirdPersonUserControl>()) u->setEnabled(true);
}

}  // namespace

bh::Object* PlayerDriverCommands::findPlayer(bh::World& world) {
    auto* c = world.findFirstObjectOfType<CharacterMovementController>();
    return c ? &c->root() : nullptr;
}

void PlayerDriverCommands::joystick(float x, float y) {
    bh::Input::setJoystick(x, y);
}

bool PlayerDriverCommands::teleport(bh::World& world, bh::Object& target, std::string& error) {
    bh::Object* player = findPlayer(world);
    if (!player) {
        error = "no player in the loaded level";
        return false;
    }
    bh::Vec3 at = target.position();
    bh::NavMesh& mesh = world.system<bh::NavMesh>();
    // Without a mesh, `at` keeps the target's own position and the teleport still succeeds.
    if (mesh.hasMesh() && !mesh.nearestPoint(target.position(), at, 100.0f)) {
        error = "no walkable point near " + world.pathOf(target);
        return false;
    }
    player->setPosition(at);
    // An agent that is switched on is warped too, so that it carries on from the new place.
    if (auto* a = player->getComponent<bh::NavMeshAgent>(); a && a->isActiveAndEnabled())
        a->Warp(at);
    return true;
}

std::shared_ptr<bool> PlayerDriverCommands::walkTo(bh::World& world, bh::Object& target,
                                                   std::string& error) {
    bh::Object* player = findPlayer(world);
    if (!player) {
        error = "no player in the loaded level";
        return nullptr;
    }
    // Both failure checks come before any change, so a null result leaves the player as it was.
    if (!world.system<bh::NavMesh>().hasMesh()) {
        error = "the loaded level has no navigation mesh";
        return nullptr;
    }
    // The level's player carries these, switched off during play; a bare one gets them here.
    auto* agent = player->getComponent<bh::NavMeshAgent>();
    if (!agent) agent = player->addComponent<bh::NavMeshAgent>();
    if (!player->getComponent<bh::HumanoidMover>()) player->addComponent<bh::HumanoidMover>();
    auto* control = player->getComponent<AICharacterControl>();
    if (!control) control = player->addComponent<AICharacterControl>();
    if (auto* u = player->getComponent<bh::ThirdPersonUserControl>()) u->setEnabled(false);
    agent->setEnabled(true);
    control->setEnabled(true);
    // Shared by the caller and the callback, so the flag stays valid whichever lets go first.
    auto arrived = std::make_shared<bool>(false);
    control->SetTarget(&target, [arrived](bh::Object& who) {
        *arrived = true;
        toJoystick(who);
    });
    return arrived;
}

void PlayerDriverCommands::endWalk(bh::World& world) {
    if (bh::Object* player = findPlayer(world)) toJoystick(*player);
}
