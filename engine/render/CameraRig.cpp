/*
 * Picks the Camera to draw and the live virtual camera each frame, then writes the blended pose
 * into the former. Components enter and leave the lists through add and remove; the lists hold
 * Refs that can turn null, so each walk checks them.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/StateDrivenCamera.h"
#include "engine/render/VirtualCamera.h"

namespace bh {

namespace {
// Takes out the item and, on the way, any entry whose Ref has turned null.
template <class T>
void removeRef(std::vector<Ref<T>>& list, T& item) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<T>& r) { return r.get() == &item || !r; }),
               list.end());
}
}  // namespace

// Drawing happens in the Render phase at order 0; the camera has to be in place before that.
constexpr int kRigOrder = -100;

CameraRig::CameraRig(World& world) : world_(world) {
    world_.addHook(Phase::Render, kRigOrder, [this] { update(world_.time().deltaTime); });
}

// Removing first keeps a single entry per camera and puts a camera added again at the end, which
// counts in mainCamera's first-match order.
void CameraRig::add(Camera& c) {
    removeRef(cameras_, c);
    cameras_.emplace_back(&c);
}
void CameraRig::remove(Camera& c) {
    removeRef(cameras_, c);
}
void CameraRig::add(VirtualCamera& v) {
    removeRef(virtuals_, v);
    virtuals_.emplace_back(&v);
}
void CameraRig::remove(VirtualCamera& v) {
    removeRef(virtuals_, v);
}

Camera* CameraRig::mainCamera() const {
    Camera* first = nullptr;
    for (const auto& r : cameras_) {
        Camera* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (c->object().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

VirtualCamera* CameraRig::pickLive() const {
    VirtualCamera* best = nullptr;
    for (const auto& r : virtuals_) {
        VirtualCamera* v = r.get();
        if (!v || !v->isActiveAndEnabled()) continue;
        bool managed = false;
        // A camera managed by an active StateDrivenCamera is no candidate itself; once that
        // manager is inactive, it competes again. The test sdc != v keeps a manager from ruling
        // itself out.
        for (const auto& o : virtuals_) {
            auto* sdc = dynamic_cast<StateDrivenCamera*>(o.get());
            if (sdc && sdc != v && sdc->isActiveAndEnabled() && sdc->manages(*v)) {
                managed = true;
                break;
            }
        }
        if (managed) continue;
        // Two cameras of priority 10 with activation orders 3 and 7: the second wins, whatever
        // their places in the list.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
            best = v;
    }
    return best;
}

void CameraRig::snap() {
    blend_.snap();
    for (const auto& r : virtuals_)
        if (VirtualCamera* v = r.get()) v->snap();
}

void CameraRig::update(float dt) {
    Camera* cam = mainCamera();
    VirtualCamera* next = pickLive();
    if (!cam || !next) {
        // Without a Camera the choice is still recorded, so step later sees no change if it stays
        // the same. Without a virtual camera, live becomes null and the Camera keeps its pose.
        blend_.setLive(next);
        return;
    }
    const CameraPose pose = blend_.step(*next, cam->defaultBlend, dt);
    Object& o = cam->object();
    o.setPosition(pose.position);
    o.setRotation(pose.rotation);
    cam->fieldOfView = pose.fieldOfView;
}

}  // namespace bh
