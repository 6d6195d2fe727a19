#include "engine/nav/NavMeshAgent.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"

namespace bh {

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!mesh_) return false;
    return mesh_->agentSetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
    if (mesh_)
        mesh_->agentReset(*this);
    else
        hasDestination_ = pathValid_ = resubmit_ = false;
}

float NavMeshAgent::remainingDistance() const {
    return mesh_ ? mesh_->agentRemaining(*this) : kInfinity;
}

bool NavMeshAgent::pathPending() const {
    return mesh_ && mesh_->agentPending(*this);
}

NavPathStatus NavMeshAgent::pathStatus() const {
    return mesh_ ? mesh_->agentStatus(*this) : NavPathStatus::Invalid;
}

Vec3 NavMeshAgent::desiredVelocity() const {
    return mesh_ ? mesh_->agentVector(*this, 0) : Vec3{};
}

Vec3 NavMeshAgent::velocity() const {
    return mesh_ ? mesh_->agentVector(*this, 1) : Vec3{};
}

Vec3 NavMeshAgent::nextPosition() const {
    return mesh_ ? mesh_->agentVector(*this, 2) : object().position();
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!mesh_) return false;
    return mesh_->agentWarp(*this, position, false);
}

void NavMeshAgent::OnEnable() {
    world().system<NavMesh>().addAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (mesh_) mesh_->removeAgent(*this);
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
