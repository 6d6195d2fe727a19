/*
 * Walks a character to a target through its agent and mover, and reports the arrival once.
 * SetTarget stores target and callback and arms OneTime. Update then sends the agent to the
 * target's present position each frame, so a moving target is followed, and walks or stands by the
 * remaining distance.
 */
#include "game/dining/AICharacterControl.h"

#include <utility>

#include "engine/data/Register.h"

void AICharacterControl::lookUp() {
    lookedUp_ = true;
    if (!agent) agent = object().getComponentInChildren<bh::NavMeshAgent>(true);
    if (!character) character = getComponent<bh::HumanoidMover>();
    // The agent moves the character along its path; turning is the mover's.
    if (bh::NavMeshAgent* a = agent.get()) {
        a->updateRotation = false;
        a->updatePosition = true;
    }
}

void AICharacterControl::Start() {
    if (!lookedUp_) lookUp();
}

void AICharacterControl::SetTarget(bh::Object* newTarget, ReachedCallback onReached) {
    // SetTarget may come before Start; lookedUp_ then keeps Start from searching again.
    if (!lookedUp_) lookUp();
    // Drops the old route, which could otherwise pass for an arrival at the new target.
    if (bh::NavMeshAgent* a = agent.get()) a->ResetPath();
    ReachedTarget = false;
    _ReachedCallBack = std::move(onReached);
    target = newTarget;
    OneTime = true;
}

void AICharacterControl::Update() {
    bh::NavMeshAgent* a = agent.get();
    bh::Object* t = target.get();
    if (!t || !a) return;
    bh::HumanoidMover* mover = character.get();

    a->SetDestination(t->position());
    Dis = a->remainingDistance();
    const float stop = a->stoppingDistance;
    // A target that moves off again resumes the walk, but the callback stays spent because OneTime
    // is already cleared.
    if (Dis > stop) ReachedTarget = false;
    if (ReachedTarget) {
        if (mover) mover->StandStill();
    } else if (Dis > stop) {
        if (mover) mover->Move(a->desiredVelocity());
    } else {
        if (mover) mover->StandStill();
        ReachedTarget = true;
    }

    // No path yet is not an arrival, however the distance reads.
    if (a->hasPath() && !a->pathPending() && Dis <= stop && _ReachedCallBack && OneTime) {
        OneTime = false;
        // Taken before the call: a callback that sets the next target keeps its new callback.
        ReachedCallback reached = std::move(_ReachedCallBack);
        _ReachedCallBack = nullptr;
        reached(object());
    }
}

BH_REGISTER_COMPONENT(AICharacterControl) {
    type.field("agent", &AICharacterControl::agent);
    type.field("character", &AICharacterControl::character);
    type.field("target", &AICharacterControl::target);
    type.field("ReachedTarget", &AICharacterControl::ReachedTarget);
    type.field("OneTime", &AICharacterControl::OneTime);
    type.field("Dis", &AICharacterControl::Dis);
}
