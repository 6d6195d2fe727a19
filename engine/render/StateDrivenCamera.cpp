/*
 * Turns an animator's state into a camera pose through a table of instructions. On each
 * evaluate(), pick() chooses a camera and a blend time, and blend_ steps towards that choice. The
 * live camera kept in blend_ is also what pick() falls back on when the state has no usable row.
 * With no candidate at all, the rig evaluates as a plain VirtualCamera.
 */
#include "engine/render/StateDrivenCamera.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"

namespace bh {

namespace {
bool usable(const VirtualCamera* c) {
    return c && c->isActiveAndEnabled();
}
}  // namespace

bool StateDrivenCamera::manages(const VirtualCamera& cam) const {
    // Comes first because a row may name the rig's own object, which would otherwise match below.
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
    // Rows are tried in order, and a match without a usable camera is passed over, so a later row
    // for the same state can serve.
    for (const auto& in : instructions) {
        if (in.state != state) continue;
        Object* o = in.camera.get();
        auto* cam = o ? o->getComponent<VirtualCamera>() : nullptr;
        if (usable(cam) && cam != this) {
            // Zero counts as set: with defaultBlend 0.8, a row's 0 gives 0, while -1 leaves 0.8.
            if (in.blend >= 0) blend = in.blend;
            return cam;
        }
    }
    // No usable camera for this state: stay on the live one, else the first usable of the table.
    if (usable(blend_.live())) return blend_.live();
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
        CameraPose own = VirtualCamera::evaluate(dt);
        blend_.setOutput(own);
        return own;
    }
    return blend_.step(*next, blend, dt);
}

void StateDrivenCamera::snap() {
    VirtualCamera::snap();
    blend_.snap();
    // The live child keeps damped state of its own, which would still lag if only the rig's were
    // dropped.
    if (VirtualCamera* c = blend_.live()) c->snap();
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
