/*
 * Move splits a velocity into a forward share and a turn, rotates the object through turnToward,
 * shifts it unless an agent does so, and passes both values to UpdateAnimator. That remembers the
 * last values and writes to the animator only when something changed.
 */
#include "engine/nav/HumanoidMover.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"

namespace bh {

void HumanoidMover::Awake() {
    findAnimator();
}

Animator* HumanoidMover::findAnimator() {
    if (!animator) animator = object().getComponentInChildren<Animator>(true);
    return animator.get();
}

// Works on yaw angles, with remainder choosing the shorter way round. Facing 170 and wanting -170
// gives -340, which becomes 20; with maxDegrees 6 the object turns 6 and 14 is returned, the part
// left after this step. A direction with almost no horizontal part has no heading and turns
// nothing.
float HumanoidMover::turnToward(Object& obj, Vec3 direction, float maxDegrees) {
    Vec3 flat{direction.x, 0, direction.z};
    if (flat.sqrLength() < 1e-10f) return 0.0f;
    Vec3 f = obj.forward();
    float have = std::atan2(f.x, f.z) * kRad2Deg;
    float want = std::atan2(flat.x, flat.z) * kRad2Deg;
    float delta = std::remainder(want - have, 360.0f);
    float step = std::clamp(delta, -maxDegrees, maxDegrees);
    if (step != 0.0f) {
        // Only the yaw changes; the object stays upright.
        obj.setRotation(Quat::angleAxis(step, Vec3::up()) * obj.rotation());
    }
    return delta - step;
}

void HumanoidMover::Move(Vec3 velocity, bool crouch, bool jump) {
    Object& obj = object();
    const float dt = world().time().deltaTime;
    Vec3 flat{velocity.x, 0, velocity.z};
    float speed = flat.length();
    float forward = 0, turnDeg = 0;
    if (speed > 1e-4f) {
        Vec3 dir = flat / speed;
        Vec3 f = obj.forward();
        float cosA = std::clamp(dir.x * f.x + dir.z * f.z, -1.0f, 1.0f);
        // Measured against the facing before this frame's turn. At full speed, 60 degrees off
        // gives 0.5; sideways or behind gives 0, so the character turns at the stationary rate.
        forward = std::clamp(speed / std::max(fullForwardSpeed, 1e-3f), 0.0f, 1.0f) *
                  std::max(cosA, 0.0f);
        float turnRate = lerp(stationaryTurnSpeed, movingTurnSpeed, forward);
        turnDeg = turnToward(obj, dir, turnRate * dt);

        NavMeshAgent* agent = obj.getComponent<NavMeshAgent>();
        bool agentMoves =
            agent && agent->isActiveAndEnabled() && agent->updatePosition && agent->isOnNavMesh();
        // An agent that moves the object itself would otherwise have its motion added to this one.
        // The step uses the whole velocity, whatever the facing.
        if (!agentMoves && dt > 0) {
            Vec3 from = obj.position();
            Vec3 to = from + flat * dt;
            NavMesh* mesh = stayOnNavMesh ? world().findSystem<NavMesh>() : nullptr;
            obj.setPosition(mesh && mesh->hasMesh() ? mesh->moveAlongSurface(from, to) : to);
        }
    }
    UpdateAnimator(forward, std::clamp(turnDeg / 90.0f, -1.0f, 1.0f), crouch, jump);
}

void HumanoidMover::UpdateAnimator(float forward, float turn, bool crouch, bool jump) {
    // A jump counts as a change each time, because its trigger must be set again even when the
    // other values are equal.
    bool changed = !written_ || forward != forward_ || turn != turn_ || crouch != crouch_ || jump;
    forward_ = forward;
    turn_ = turn;
    crouch_ = crouch;
    if (!changed) return;
    Animator* a = findAnimator();
    // Leaves written_ unset until an animator has been found, so the first one to appear gets the
    // values even if they have not changed.
    if (!a) return;
    written_ = true;
    a->SetFloat("Forward", forward);
    a->SetFloat("Turn", turn);
    a->SetBool("IsWalking", forward > 0.05f);
    a->SetBool("Crouch", crouch);
    a->SetBool("OnGround", true);
    if (jump) a->SetTrigger("Jump");
    if (!speedParameter.empty()) a->SetFloat(speedParameter, forward);
}

BH_REGISTER_COMPONENT(HumanoidMover) {
    type.field("movingTurnSpeed", &HumanoidMover::movingTurnSpeed);
    type.field("stationaryTurnSpeed", &HumanoidMover::stationaryTurnSpeed);
    type.field("fullForwardSpeed", &HumanoidMover::fullForwardSpeed);
    type.field("stayOnNavMesh", &HumanoidMover::stayOnNavMesh);
    type.field("speedParameter", &HumanoidMover::speedParameter);
    type.field("animator", &HumanoidMover::animator);
}

}  // namespace bh
