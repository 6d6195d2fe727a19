/*
 * Works out a camera's wanted pose from its object and optional targets, then eases towards it.
 * The eased pose lives in state_ between calls, and hasState_ tells whether it may be used.
 * Enabling or snapping clears that flag, so the next evaluate() jumps.
 */
#include "engine/render/VirtualCamera.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/render/CameraRig.h"

namespace bh {

CameraPose VirtualCamera::evaluate(float dt) {
    Object& self = object();
    CameraPose target{self.position(), self.rotation(), fieldOfView};
    if (Object* f = follow.get()) target.position = f->position() + followOffset;
    if (Object* l = lookAt.get()) {
        Vec3 d = l->position() + lookAtOffset - target.position;
        // Within 0.1 mm of the target there is no dependable direction, so the object's own
        // rotation stays.
        if (d.sqrLength() > 1e-8f) target.rotation = Quat::lookRotation(d);
    }
    if (!hasState_ || damping <= 0 || !follow) {
        state_ = target;
        hasState_ = true;
        return state_;
    }
    // Exponential approach: after `damping` seconds about 63% of a jump is made up.
    float k = 1.0f - std::exp(-std::max(dt, 0.0f) / damping);
    // With damping 0.2 and dt 0.1, k is 1 - exp(-0.5), about 0.39 of the remaining gap.
    state_.position = lerp(state_.position, target.position, k);
    state_.rotation = slerp(state_.rotation, target.rotation, k);
    state_.fieldOfView = target.fieldOfView;
    return state_;
}

void VirtualCamera::OnEnable() {
    auto& rig = world().system<CameraRig>();
    // A new number on every enable lets a re-enabled camera win ties again.
    activation_ = rig.nextActivation();
    hasState_ = false;
    rig.add(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = world().findSystem<CameraRig>()) rig->remove(*this);
}

BH_REGISTER_COMPONENT(VirtualCamera) {
    type.field("priority", &VirtualCamera::priority);
    type.field("follow", &VirtualCamera::follow);
    type.field("lookAt", &VirtualCamera::lookAt);
    type.field("followOffset", &VirtualCamera::followOffset);
    type.field("lookAtOffset", &VirtualCamera::lookAtOffset);
    type.field("fieldOfView", &VirtualCamera::fieldOfView);
    type.field("damping", &VirtualCamera::damping);
}

}  // namespace bh
