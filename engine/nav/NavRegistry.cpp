// Registration of the navigation components, so that levels can place and tune them.
#include "engine/anim/Animator.h"
#include "engine/data/Register.h"
#include "engine/nav/HumanoidMover.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/ThirdPersonUserControl.h"

// Each entry ties a quoted name to a member. The names are separate from the C++ identifiers, so
// renaming a member does not change its string.
BH_REGISTER_COMPONENT(bh::NavSurface) {
    type.field("size", &bh::NavSurface::size);
    type.field("center", &bh::NavSurface::center);
}

// Only the box and its mode are registered; the CarveState is left out, since it is working data
// that NavMesh writes at run time.
BH_REGISTER_COMPONENT(bh::NavObstacle) {
    type.field("size", &bh::NavObstacle::size);
    type.field("center", &bh::NavObstacle::center);
    type.field("carving", &bh::NavObstacle::carving);
}

// The radius and height here belong to the single agent. The clearance built into the mesh comes
// from NavMeshSettings::agentRadius instead, so a larger radius here does not widen the gap to
// walls.
BH_REGISTER_COMPONENT(bh::NavMeshAgent) {
    type.field("speed", &bh::NavMeshAgent::speed);
    type.field("angularSpeed", &bh::NavMeshAgent::angularSpeed);
    type.field("acceleration", &bh::NavMeshAgent::acceleration);
    type.field("stoppingDistance", &bh::NavMeshAgent::stoppingDistance);
    type.field("radius", &bh::NavMeshAgent::radius);
    type.field("height", &bh::NavMeshAgent::height);
    type.field("updatePosition", &bh::NavMeshAgent::updatePosition);
    type.field("updateRotation", &bh::NavMeshAgent::updateRotation);
    type.field("obstacleAvoidance", &bh::NavMeshAgent::obstacleAvoidance);
}

// Besides the tuning numbers, this exposes the animator and the speedParameter that goes with it.
BH_REGISTER_COMPONENT(bh::HumanoidMover) {
    type.field("movingTurnSpeed", &bh::HumanoidMover::movingTurnSpeed);
    type.field("stationaryTurnSpeed", &bh::HumanoidMover::stationaryTurnSpeed);
    type.field("fullForwardSpeed", &bh::HumanoidMover::fullForwardSpeed);
    type.field("stayOnNavMesh", &bh::HumanoidMover::stayOnNavMesh);
    type.field("speedParameter", &bh::HumanoidMover::speedParameter);
    type.field("animator", &bh::HumanoidMover::animator);
}

// Speeds and the view reference are all that is registered for this control.
BH_REGISTER_COMPONENT(bh::ThirdPersonUserControl) {
    type.field("forwardSpeed", &bh::ThirdPersonUserControl::forwardSpeed);
    type.field("turnSpeed", &bh::ThirdPersonUserControl::turnSpeed);
    type.field("viewReference", &bh::ThirdPersonUserControl::viewReference);
}
