#include "engine/render/StateDrivenCamera.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"

namespace bh {

namespace {
float smooth(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
bool usable(const VirtualCamera* c) {
    return c && c->isActiveAndEnabled();
}
}  // namespace

bool StateDrivenCamera::manages(const VirtualCamera& cam) const {
    if (&cam == this) return false;
    if (cam.object().isChildOf(object())) return true;
    for (const auto& in : instructions)
        if (in.camera.get() == &cam.object()) return true;
    return false;
}

VirtualCamera* StateDrivenCamera::pick(float& blend) const {
    blend = defaultBlend;
    const Animator* anim = animatedTarget.get();
    if (!anim) anim = object().getComponent<Animator>();
    std::string_view state = anim ? anim->currentStateName() : std::string_view{};
    for (const auto& in : instructions) {
        if (in.state != state) continue;
        Object* o = in.camera.get();
        auto* cam = o ? o->getComponent<VirtualCamera>() : nullptr;
        if (usable(cam) && cam != this) {
            if (in.blend >= 0) blend = in.blend;
            return cam;
        }
    }
    // No usable camera for this state: stay on the live one, else the first usable of the table.
    if (usable(live_.get())) return live_.get();
    for (const auto& in : instructions) {
        Object* o = in.camera.get();
        auto* cam = o ? o->getComponent<VirtualCamera>() : nullptr;
        if (usable(cam) && cam != this) return cam;
    }
    return nullptr;
}

CameraPose StateDrivenCamera::evaluate(float dt) {
    float blend = defaultBlend;
    VirtualCamera* next = pick(blend);
    if (!next) {
        last_ = VirtualCamera::evaluate(dt);
        hasOutput_ = true;
        return last_;
    }
    if (next != live_.get()) {
        if (hasOutput_ && blend > 0) {
            from_ = last_;
            blendElapsed_ = 0;
            blendDuration_ = blend;
        } else {
            blendDuration_ = 0;
        }
        live_ = next;
    }
    CameraPose target = next->evaluate(dt);
    if (isBlending()) {
        blendElapsed_ += dt;
        last_ = blendPoses(from_, target, smooth(blendElapsed_ / blendDuration_));
    } else {
        last_ = target;
    }
    hasOutput_ = true;
    return last_;
}

void StateDrivenCamera::snap() {
    VirtualCamera::snap();
    hasOutput_ = false;
    blendDuration_ = 0;
    if (VirtualCamera* c = live_.get()) c->snap();
}

BH_REGISTER_RECORD(CameraStateInstruction) {
    type.field("state", &CameraStateInstruction::state);
    type.field("camera", &CameraStateInstruction::camera);
    type.field("blend", &CameraStateInstruction::blend);
}

BH_REGISTER_COMPONENT_BASE(StateDrivenCamera, VirtualCamera) {
    type.field("animatedTarget", &StateDrivenCamera::animatedTarget);
    type.field("instructions", &StateDrivenCamera::instructions);
    type.field("defaultBlend", &StateDrivenCamera::defaultBlend);
}

}  // namespace bh
