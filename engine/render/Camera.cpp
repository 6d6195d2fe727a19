/*
 * Enrols the camera with the world's CameraRig while it is enabled, and registers its settings as
 * named fields.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/render/CameraRig.h"

namespace bh {

void Camera::OnEnable() {
    world().system<CameraRig>().add(*this);
}
void Camera::OnDisable() {
    // findSystem may return null, in which case there is no list to leave.
    if (auto* rig = world().findSystem<CameraRig>()) rig->remove(*this);
}

BH_REGISTER_COMPONENT(Camera) {
    type.field("fieldOfView", &Camera::fieldOfView);
    type.field("nearClipPlane", &Camera::nearClipPlane);
    type.field("farClipPlane", &Camera::farClipPlane);
    type.field("backgroundColor", &Camera::backgroundColor);
    type.field("defaultBlend", &Camera::defaultBlend);
}

}  // namespace bh
