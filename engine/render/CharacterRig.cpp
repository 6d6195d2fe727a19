/*
 * Animates a limbed figure from how far its object moved between calls, together with flags and
 * hand weights from an Animator. advance has to run first: it updates the smoothed speed, the
 * walk, carry and sit weights and the step phase. limbRotation and limbOffset then only read that
 * stored pose and turn it into one limb's transform.
 */
#include "engine/render/CharacterRig.h"

#include <cmath>

#include "engine/data/Register.h"

namespace bh {

// The assigned animator wins, then the parents, then the children. The result is not cached, so
// the search repeats on each advance while the field is empty.
Animator* CharacterRig::findAnimator() const {
    if (Animator* a = animator.get()) return a;
    if (Animator* a = object().getComponentInParent<Animator>()) return a;
    return object().getComponentInChildren<Animator>(true);
}

const CharacterRig::Pose& CharacterRig::advance(float dt, double time) {
    Vec3 p = object().position();
    // The first call has no earlier position, and a dt of 0 would divide by zero; speed_ then
    // stays as it was. Only x and z count, so falling is not walking.
    if (hasLast_ && dt > 0) {
        Vec3 d = p - lastPosition_;
        float ground = std::sqrt(d.x * d.x + d.z * d.z) / dt;
        // Teleports (a pool handing an object out elsewhere) are not walks.
        if (ground > 30.0f) ground = 0;
        // Exponential smoothing, which behaves alike at different frame rates: a dt of 0.016
        // closes about 12.5% of the gap.
        float k = 1.0f - std::exp(-dt / 0.12f);
        speed_ += (ground - speed_) * k;
    }
    lastPosition_ = p;
    hasLast_ = true;

    Animator* anim = findAnimator();
    bool walkFlag = anim && !walkParameter.empty() && anim->GetBool(walkParameter);
    float target = clamp01(speed_ / std::max(walkSpeed, 0.01f));
    // With the flag set, the figure steps at 0.6 or more even when its object hardly moves.
    if (walkFlag) target = std::max(target, 0.6f);
    float carry = 0, sit = 0;
    if (anim) {
        if (!sitParameter.empty() && anim->GetBool(sitParameter)) sit = 1;
        carry = std::max(anim->GetIKPositionWeight(AvatarIKGoal::LeftHand),
                         anim->GetIKPositionWeight(AvatarIKGoal::RightHand));
        if (!carryParameter.empty() && anim->GetBool(carryParameter)) carry = 1;
    }
    // Clamping dt at 0 keeps k within 0..1, so the weights cannot overshoot their targets.
    float k = 1.0f - std::exp(-std::max(dt, 0.0f) / 0.1f);
    pose_.walk += (target - pose_.walk) * k;
    pose_.carry += (clamp01(carry) - pose_.carry) * k;
    pose_.sit += (sit - pose_.sit) * k;

    // A cycle is two steps; at low speed keep a minimum cadence so the feet do not drag.
    float cyclesPerSecond = std::max(speed_ / std::max(strideLength, 0.05f), 1.4f * pose_.walk);
    // With speed_ 3 and strideLength 1.5 the cadence is 2 cycles a second, so a dt of 0.1 adds 0.4
    // pi. Wrapping at a full turn keeps the float small and precise.
    pose_.phase = std::fmod(pose_.phase + dt * cyclesPerSecond * 2 * kPi, 2 * kPi);
    float s = std::sin(pose_.phase);
    pose_.legAngle = legSwing * s * pose_.walk * (1.0f - pose_.sit);
    // The opposite sign swings each arm against the leg on its side; carrying fades the swing out.
    pose_.armAngle = -armSwing * s * pose_.walk * (1.0f - pose_.carry);
    pose_.carryAngle = 75.0f * pose_.carry;
    float breathe = 0.012f * std::sin(static_cast<float>(time) * 2.2f) * (1.0f - pose_.walk);
    pose_.bob = bobHeight * std::fabs(std::cos(pose_.phase)) * pose_.walk + breathe;
    return pose_;
}

Quat CharacterRig::limbRotation(const Object& limb) const {
    const Pose& p = pose_;
    // A limb hangs along -y from its origin; a negative turn about x swings its end forward.
    // Sitting raises both legs forward to the horizontal.
    const float sitAngle = 90.0f * p.sit;
    // The legs mirror each other: a legAngle of 20 gives -20 and 20. Fully seated, legAngle is 0
    // and both turn by -90.
    if (&limb == leftLeg.get()) return Quat::angleAxis(-p.legAngle - sitAngle, {1, 0, 0});
    if (&limb == rightLeg.get()) return Quat::angleAxis(p.legAngle - sitAngle, {1, 0, 0});
    if (&limb == leftArm.get()) return Quat::angleAxis(-(p.armAngle + p.carryAngle), {1, 0, 0});
    if (&limb == rightArm.get()) return Quat::angleAxis(-(-p.armAngle + p.carryAngle), {1, 0, 0});
    if (&limb == head.get())
        return Quat::angleAxis(2.0f * std::sin(p.phase * 2) * p.walk, {0, 0, 1});
    return Quat::identity();
}

// The body and legs sink together by sitDrop times sit, but only the body bobs. Other limbs get no
// offset here.
Vec3 CharacterRig::limbOffset(const Object& limb) const {
    const float drop = sitDrop * pose_.sit;
    if (&limb == body.get()) return {0, pose_.bob - drop, 0};
    if (&limb == leftLeg.get() || &limb == rightLeg.get()) return {0, -drop, 0};
    return {};
}

BH_REGISTER_COMPONENT(CharacterRig) {
    type.field("animator", &CharacterRig::animator);
    type.field("walkParameter", &CharacterRig::walkParameter);
    type.field("carryParameter", &CharacterRig::carryParameter);
    type.field("sitParameter", &CharacterRig::sitParameter);
    type.field("body", &CharacterRig::body);
    type.field("head", &CharacterRig::head);
    type.field("leftArm", &CharacterRig::leftArm);
    type.field("rightArm", &CharacterRig::rightArm);
    type.field("leftLeg", &CharacterRig::leftLeg);
    type.field("rightLeg", &CharacterRig::rightLeg);
    type.field("walkSpeed", &CharacterRig::walkSpeed);
    type.field("strideLength", &CharacterRig::strideLength);
    type.field("legSwing", &CharacterRig::legSwing);
    type.field("armSwing", &CharacterRig::armSwing);
    type.field("bobHeight", &CharacterRig::bobHeight);
    type.field("sitDrop", &CharacterRig::sitDrop);
}

}  // namespace bh
