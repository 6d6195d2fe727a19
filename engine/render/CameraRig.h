#pragma once
// CameraRig: the world system that drives the real Camera from the virtual cameras (the brain of
// the camera set-up). Every frame, after LateUpdate and before drawing, it picks the live
// virtual camera (highest priority among the active ones that no StateDrivenCamera manages; on
// a tie the one activated last), blends to it over the Camera's defaultBlend when it changes,
// and writes the pose into the Camera's object and field of view. It runs headless too, so the
// camera's transform is the same with or without a window.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlend.h"
#include "engine/render/CameraPose.h"
#include "engine/render/VirtualCamera.h"

namespace bh {

class CameraRig : public WorldSystem {
  public:
    explicit CameraRig(World& world);

    /// The Camera that is drawn: the first active one tagged "MainCamera", else the first active.
    Camera* mainCamera() const;
    /// The live virtual camera after the last update, or null.
    VirtualCamera* liveCamera() const { return blend_.live(); }
    bool isBlending() const { return blend_.isBlending(); }
    /// Moves the Camera for this frame; the world calls it in the Render phase.
    void update(float dt);
    /// The next frame cuts to the live camera instead of blending (after a scene load).
    void snap();

    // Book-keeping called by the components.
    void add(Camera& c);
    void remove(Camera& c);
    void add(VirtualCamera& v);
    void remove(VirtualCamera& v);
    uint64_t nextActivation() { return ++activations_; }

  private:
    VirtualCamera* pickLive() const;

    World& world_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<VirtualCamera>> virtuals_;
    CameraBlend blend_;
    uint64_t activations_ = 0;
};

}  // namespace bh
