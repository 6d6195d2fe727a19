#include "engine/core/Object.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/World.h"

namespace bh {

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    ContextScope scope(*world_);
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    // Inside a construction scope too: live components must see it; new ones wait for the end
    // of the scope (World::onActivated).
    if (was == now) return;
    if (now)
        world_->onActivated(*this);
    else
        world_->onDeactivated(*this);
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    ContextScope scope(*world_);
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();
    Scene* oldScene = scene_;
    world_->detachFromParent(*this);
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        scene_ = parent->scene_;
    } else {
        scene_->roots_.push_back(this);
    }
    invalidateWorld();  // another chain of parents
    if (parent && parent->isDestroyPendingInHierarchy()) ++world_->destroyRequests_;
    // Children follow their new parent's scene (a move within the scene leaves them be, and
    // allocates nothing: pools reparent objects all the time).
    if (scene_ != oldScene) {
        std::vector<Object*> stack(children_.begin(), children_.end());
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            o->scene_ = scene_;
            stack.insert(stack.end(), o->children_.begin(), o->children_.end());
        }
    }
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent ? parent->lossyScale() : Vec3::one();
        localScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                      ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    bool now = activeInHierarchy();
    if (wasActive != now) {
        if (now)
            world_->onActivated(*this);
        else
            world_->onDeactivated(*this);
    }
}

int Object::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Object::isChildOf(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void Object::setPositionUnderParent(Vec3 p) {
    localPosition = parent_->inverseTransformPoint(p);
}

void Object::setRotationUnderParent(Quat q) {
    localRotation = (parent_->rotation().inverse() * q).normalized();
}

namespace {

// The world pose of `o` in one walk up its parents, each step as position(), rotation() and
// lossyScale() always composed it: from the object up, one parent at a time.
Object::WorldPose composeWorld(const Object& o) {
    Object::WorldPose w{o.localPosition, o.localRotation, o.localScale};
    for (const Object* a = o.parent(); a; a = a->parent()) {
        w.position = a->localPosition + a->localRotation * scale(a->localScale, w.position);
        w.rotation = a->localRotation * w.rotation;
        w.scale = scale(w.scale, a->localScale);
    }
    return w;
}

}  // namespace

void Object::updateWorld() const {
    pose_ = composeWorld(*this);
    worldStale_ = subtreeStale_ = false;
    // This object is in every parent's subtree, and it is up to date now.
    for (const Object* a = parent_; a && a->subtreeStale_; a = a->parent_) a->subtreeStale_ = false;
}

void Object::checkWorld() const {
    const WorldPose w = composeWorld(*this);
    if (std::memcmp(&w.position, &pose_.position, sizeof(Vec3)) != 0 ||
        std::memcmp(&w.rotation, &pose_.rotation, sizeof(Quat)) != 0 ||
        std::memcmp(&w.scale, &pose_.scale, sizeof(Vec3)) != 0) {
        std::fprintf(stderr,
                     "Object \"%s\": its cached world pose is stale: a local transform of it or "
                     "of a parent was written member by member or through a reference\n",
                     name.c_str());
        std::abort();
    }
}

void Object::invalidateSubtree() {
    worldStale_ = subtreeStale_ = true;
    for (Object* c : children_)
        if (!c->subtreeStale_) c->invalidateSubtree();
}

Vec3 Object::transformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const Object* o = this; o; o = o->parent_)
        p = o->localPosition + o->localRotation * scale(o->localScale, p);
    return p;
}

namespace {

// `v` in the local space of `o`: the parents' transforms are undone from the root down, then
// the object's own. A point also loses each translation; a displacement keeps it. Every
// world-to-local conversion of the engine goes through here, so they agree to the bit.
Vec3 intoLocalSpace(const Object& o, Vec3 v, bool isPoint) {
    if (const Object* parent = o.parent()) v = intoLocalSpace(*parent, v, isPoint);
    v = o.localRotation.inverse() * (isPoint ? v - o.localPosition : v);
    const Vec3 s = o.localScale;
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

}  // namespace

Vec3 Object::inverseTransformPoint(Vec3 world) const {
    return intoLocalSpace(*this, world, true);
}

Vec3 Object::inverseTransformVector(Vec3 world) const {
    return intoLocalSpace(*this, world, false);
}

void Object::lookAt(Vec3 target, Vec3 up) {
    Vec3 d = target - position();
    if (d.sqrLength() > 1e-12f) setRotation(Quat::lookRotation(d, up));
}

Object* Object::findChild(std::string_view childName) const {
    for (Object* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

void Object::attach(std::unique_ptr<Component> c) {
    ContextScope scope(*world_);
    Component& ref = *c;
    ref.object_ = this;
    components_.push_back(std::move(c));
    world_->componentAttached(*this, ref);
}

World& Component::world() const {
    return object_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!awoken_ || !object_->activeInHierarchy() || destroyPending_) return;
    ContextScope scope(object_->world());
    if (enabled && !enableCalled_) {
        enableCalled_ = true;
        object_->world().hookStateChanged(*this);
        object_->world().awaitStart(*this);
        OnEnable();
    } else if (!enabled && enableCalled_) {
        enableCalled_ = false;
        object_->world().hookStateChanged(*this);
        OnDisable();
    }
}

}  // namespace bh
