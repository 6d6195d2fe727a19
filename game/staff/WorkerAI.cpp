/*
 * Eases the worker toward its slot in each physics step and feeds its animator from the distance
 * covered since the step before. FollowSlot may come before Start, so the starting position is
 * recorded by whichever of Start and FixedUpdate runs first.
 */
#include "game/staff/WorkerAI.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Register.h"

void WorkerAI::Start() {
    record();
}

void WorkerAI::record() {
    LastPos = object().position();
    CurrPos = LastPos;
    animator_ = object().getComponentInChildren<bh::Animator>(true);
    recorded_ = true;
}

void WorkerAI::FollowSlot(bh::Object& slot) {
    target = &slot;
    setEnabled(true);
}

void WorkerAI::FixedUpdate() {
    bh::Object* slot = target.get();
    if (!slot) return;
    // A physics step may come before the first frame: start from where it stands.
    if (!recorded_) record();
    bh::Object& self = object();
    CurrPos = self.position();
    bh::Vec3 d = CurrPos - LastPos;
    // A move of 0.1 m since the last step gives a blend of 1.5.
    blend_ = kBlendPerMetre * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (bh::Animator* a = animator_.get()) a->SetFloat("Blend", blend_);
    // At 0.02 s the factor is 0.1; from 0.2 s upward the clamp holds it at 1, so the worker cannot
    // overshoot.
    float f = std::clamp(world().time().deltaTime * kCatchUpPerSecond, 0.0f, 1.0f);
    self.setPosition(bh::lerp(CurrPos, slot->position(), f));
    self.setRotation(bh::slerp(self.rotation(), slot->rotation(), f));
    LastPos = CurrPos;
}

BH_REGISTER_COMPONENT(WorkerAI) {
    type.field("target", &WorkerAI::target);
    type.field("LastPos", &WorkerAI::LastPos);
    type.field("CurrPos", &WorkerAI::CurrPos);
}
