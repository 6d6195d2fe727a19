/*
 * Slides an object in a straight line to a target, turning it on the way. UpdateTarget records the
 * starting pose and the distance, beginMove resets the progress t_, and Update advances it until
 * it passes 1. Then endMove clears the target and runs the callback. The target's position is read
 * anew each frame, but the travel time stays that of the original distance.
 */
#include "game/dining/CustomerAI.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"

void CustomerAI::Start() {
    LastPos = CurrPos = object().position();
    beginMove();
}

void CustomerAI::UpdateTarget(bh::Object* newTarget, std::function<void()> onReached) {
    onReached_Callbck = std::move(onReached);
    startPOs = object().position();
    StartRoatation = object().rotation();
    target = newTarget;
    TotalDis = newTarget ? (newTarget->position() - startPOs).length() : 0.0f;
    IsReached = false;
    beginMove();
}

void CustomerAI::beginMove() {
    // Without a target the move ends in its first frame.
    moving_ = true;
    t_ = 0;
}

void CustomerAI::Update() {
    if (!moving_) return;
    bh::Object* to = target.get();
    if (!to) {
        endMove();
        return;
    }
    bh::Animator* animator = object().getComponentInChildren<bh::Animator>();
    // Tested before advancing, so the object spends a frame at the target before the callback
    // runs.
    if (t_ > 1) {
        endMove();
        return;
    }
    if (animator) animator->SetFloat("Blend", 1 - t_);
    const float travel = moveSpeed > 0 ? TotalDis / moveSpeed : 0.0f;
    // A distance of 10 at speed 4 takes 2.5 seconds, so a frame of 0.1 seconds adds 0.04. A zero
    // distance or speed adds 2, which arrives in this frame.
    t_ += travel > 0 ? world().time().deltaTime / travel : 2.0f;
    const float k = std::clamp(t_, 0.0f, 1.0f);
    object().setPosition(startPOs + (to->position() - startPOs) * k);
    // The turn runs five times as fast as the slide and is complete at t_ = 0.2.
    object().setRotation(bh::slerp(StartRoatation, to->rotation(), std::min(1.0f, 5 * t_)));
    CurrPos = LastPos = object().position();
}

void CustomerAI::endMove() {
    moving_ = false;
    if (bh::Animator* animator = object().getComponentInChildren<bh::Animator>())
        animator->SetFloat("Blend", 0);
    target = nullptr;
    IsReached = true;
    if (onReached_Callbck) {
        // Moved out before the call, so a callback that starts another move keeps the callback it
        // sets.
        auto done = std::move(onReached_Callbck);
        onReached_Callbck = nullptr;
        done();
    }
}

BH_REGISTER_COMPONENT(CustomerAI) {
    using C = CustomerAI;
    type.field("target", &C::target);
    type.field("LastPos", &C::LastPos);
    type.field("CurrPos", &C::CurrPos);
    type.field("startPOs", &C::startPOs);
    type.field("StartRoatation", &C::StartRoatation);
    type.field("moveSpeed", &C::moveSpeed);
    type.field("TotalDis", &C::TotalDis);
    type.field("IsReached", &C::IsReached);
}
