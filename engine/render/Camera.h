#pragma once
// Camera: the eye the scene is drawn from, at its object's transform, looking along its forward
// direction. The first active Camera (the one tagged "MainCamera" if there are several) is
// drawn. While a virtual camera is live (engine/render/CameraRig.h) the rig moves this object
// and sets its field of view every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace bh {

class Camera : public Component {
    BH_COMPONENT(Camera)
  public:
    float fieldOfView = 60.0f;    ///< vertical, degrees
    float nearClipPlane = 0.3f;   ///< metres
    float farClipPlane = 250.0f;  ///< metres
    Color backgroundColor{0.53f, 0.78f, 0.92f, 1};
    /// Seconds of the blend when the live virtual camera changes (0: cut).
    float defaultBlend = 0.8f;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace bh
