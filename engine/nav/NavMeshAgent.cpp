/*
 * Forwards path requests and readings to the NavMesh this agent is registered with, which does the
 * planning and keeps the results in state_. Enabling registers the agent and disabling removes it;
 * in between, state_.mesh decides whether a call is forwarded or gets a fixed answer.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"

namespace bh {

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!state_.mesh) return false;
    return state_.mesh->agentSetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    // With no mesh there is no crowd to tell, so clearing the flags is enough; the last
    // destination stays readable.
    if (state_.mesh)
        state_.mesh->agentReset(*this);
    else
        state_.hasDestination = state_.pathValid = state_.resubmit = false;
}

float NavMeshAgent::remainingDistance() const {
    // Infinity keeps a test such as remainingDistance() <= stoppingDistance from passing for an
    // unregistered agent.
    return state_.mesh ? state_.mesh->agentRemaining(*this) : kInfinity;
}

bool NavMeshAgent::pathPending() const {
    return state_.mesh && state_.mesh->agentPending(*this);
}

NavPathStatus NavMeshAgent::pathStatus() const {
    return state_.mesh ? state_.mesh->agentStatus(*this) : NavPathStatus::Invalid;
}

Vec3 NavMeshAgent::desiredVelocity() const {
    return state_.mesh ? state_.mesh->agentDesiredVelocity(*this) : Vec3{};
}

Vec3 NavMeshAgent::velocity() const {
    return state_.mesh ? state_.mesh->agentVelocity(*this) : Vec3{};
}

Vec3 NavMeshAgent::nextPosition() const {
    return state_.mesh ? state_.mesh->agentNextPosition(*this) : object().position();
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!state_.mesh) return false;
    // The false means the destination is not kept across the jump.
    return state_.mesh->agentWarp(*this, position, false);
}

void NavMeshAgent::OnEnable() {
    // system() makes the mesh on first use, so enabling an agent needs no setup beforehand.
    world().system<NavMesh>().addAgent(*this);
}

void NavMeshAgent::OnDisable() {
    // NavMesh's destructor clears this pointer, so an agent that outlives its mesh skips the
    // removal.
    if (state_.mesh) state_.mesh->removeAgent(*this);
}

BH_REGISTER_COMPONENT(NavMeshAgent) {
    type.field("speed", &NavMeshAgent::speed);
    type.field("angularSpeed", &NavMeshAgent::angularSpeed);
    type.field("acceleration", &NavMeshAgent::acceleration);
    type.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    type.field("radius", &NavMeshAgent::radius);
    type.field("height", &NavMeshAgent::height);
    type.field("updatePosition", &NavMeshAgent::updatePosition);
    type.field("updateRotation", &NavMeshAgent::updateRotation);
    type.field("obstacleAvoidance", &NavMeshAgent::obstacleAvoidance);
}

}  // namespace bh
