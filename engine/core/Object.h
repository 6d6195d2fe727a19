#pragma once
// Scene objects: a name, tag, layer, active flag, a place in the hierarchy, a transform and
// components. Objects are made and destroyed through the World.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Context.h"
#include "engine/core/Math.h"

namespace bh {

class Scene;

namespace detail {

/// dynamic_cast<T*>(c), remembered per dynamic type: a failed cast walks the class hierarchy
/// comparing type names, and getComponent tries every component of an object. Tables are per
/// thread, of a fixed size; a type that finds no room is cast every time.
template <class T>
T* componentCast(Component* c) {
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from the Component to the T; kNotA when it is none
    };
    static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    static constexpr size_t kSize = 64, kProbes = 8;
    static thread_local Entry table[kSize];
    const std::type_info* type = &typeid(*c);
    const size_t h = static_cast<size_t>(reinterpret_cast<uintptr_t>(type) >> 4);
    for (size_t p = 0; p < kProbes; ++p) {
        Entry& e = table[(h + p) % kSize];
        if (e.type == type)
            return e.offset == kNotA ? nullptr
                                     : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
        if (!e.type) {
            T* t = dynamic_cast<T*>(c);
            e.type = type;
            e.offset =
                t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
            return t;
        }
    }
    return dynamic_cast<T*>(c);
}

#ifdef NDEBUG
inline constexpr bool kCheckWorldCache = false;
#else
// Debug builds compose the world pose afresh at every read and stop if the cache disagrees.
inline constexpr bool kCheckWorldCache = true;
#endif

struct LocalTransform;

/// One field of an object's local transform. It reads as the value it holds (members, operators
/// and conversions), and assigning it tells the object, whose cached world pose and its
/// children's are then worked out again at the next read. Assign whole values: writing a single
/// member (`localPosition.x = 1`) or through a `Vec3&` would leave the cache stale (debug builds
/// catch that at the next read). `Offset` is the field's place in LocalTransform.
template <class T, size_t Offset>
class LocalField : public T {
  public:
    LocalField() = default;
    LocalField(const T& v) : T(v) {}         // NOLINT: the default member values
    LocalField(const LocalField&) = delete;  // it only lives inside its object
    LocalField& operator=(const LocalField& o) { return *this = static_cast<const T&>(o); }
    LocalField& operator=(const T& v);
    LocalField& operator+=(const T& v) { return *this = static_cast<const T&>(*this) + v; }
    LocalField& operator-=(const T& v) { return *this = static_cast<const T&>(*this) - v; }
    const T& value() const { return *this; }
    /// Sets it without first comparing it with the old value, and marks the world pose out of
    /// date even when it is the same: for writers whose value has nearly always changed (a
    /// tween), to whom the comparison is pure cost.
    void overwrite(const T& v) {
        T::operator=(v);
        owner().localChanged();
    }

  private:
    LocalTransform& owner() {
        return *reinterpret_cast<LocalTransform*>(reinterpret_cast<char*>(this) - Offset);
    }
};

/// The local transform of an Object, relative to its parent (a base of Object, laid out plainly
/// so that each field finds its object).
struct LocalTransform {
    LocalField<Vec3, 0> localPosition;
    LocalField<Quat, 12> localRotation;
    LocalField<Vec3, 28> localScale = Vec3::one();

  protected:
    LocalTransform() = default;
    ~LocalTransform() = default;

  private:
    template <class T, size_t Offset>
    friend class LocalField;
    inline void localChanged();
};

/// An object's world placement: position, rotation and lossy scale.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

/// The cached world pose of an Object and its flags, a base placed right after LocalTransform
/// so that a write of a local field and the test of the flags share a cache line.
class WorldCache {
    friend class bh::Object;
    // worldStale_: pose_ is out of date. subtreeStale_: so is every descendant's, so an
    // invalidation can stop here. A read clears subtreeStale_ up the chain it walks.
    mutable bool worldStale_ = true;
    mutable bool subtreeStale_ = true;
    mutable WorldPose pose_;
};

}  // namespace detail

using detail::LocalField;
using detail::LocalTransform;

class Object : public Tracked, public LocalTransform, private detail::WorldCache {
  public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // The local transform (localPosition, localRotation, localScale) is in LocalTransform.

    World& world() const { return *world_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);
    bool isDestroyPending() const { return destroyPending_; }
    /// Destruction was asked for this object or one of its parents (it goes at the end of the
    /// frame either way).
    bool isDestroyPendingInHierarchy() const {
        for (const Object* o = this; o; o = o->parent_)
            if (o->destroyPending_) return true;
        return false;
    }

    Object* parent() const { return parent_; }
    const std::vector<Object*>& children() const { return children_; }
    /// Moves this object under `parent` (null: a root of its scene). With `worldPositionStays`
    /// the world placement is kept, otherwise the local values are.
    void setParent(Object* parent, bool worldPositionStays = true);
    int siblingIndex() const;
    bool isChildOf(const Object& ancestor) const;

    // World transform, derived from the chain of parents. It is cached: a read costs a test
    // unless this object's local transform or a parent's changed (or it moved to another
    // parent) since the last read, and then one walk up the parents, composed from this object
    // up in the same order as ever (the result does not depend on what was cached).
    Vec3 position() const { return worldPose().position; }
    void setPosition(Vec3 p) {
        if (parent_)
            setPositionUnderParent(p);
        else
            localPosition = p;
    }
    Quat rotation() const { return worldPose().rotation; }
    void setRotation(Quat q) {
        if (parent_)
            setRotationUnderParent(q);
        else
            localRotation = q;
    }
    Vec3 lossyScale() const { return worldPose().scale; }
    using WorldPose = detail::WorldPose;
    /// All three at once (the reference stays good until a transform of the chain changes).
    const WorldPose& worldPose() const {
        if (worldStale_)
            updateWorld();
        else if (detail::kCheckWorldCache)
            checkWorld();
        return pose_;
    }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    Vec3 localEulerAngles() const { return localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { localRotation = Quat::euler(e); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    /// A world-space displacement in this object's local space: the rotations and scales of the
    /// chain are undone, the translations are not.
    Vec3 inverseTransformVector(Vec3 world) const;
    void lookAt(Vec3 target, Vec3 up = Vec3::up());

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        std::unique_ptr<T> c;
        {
            ContextScope scope(*world_);  // the component's handle is of this world's context
            c = std::make_unique<T>(std::forward<Args>(args)...);
        }
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    /// Adds an already constructed component (the registry's factories use this).
    Component* addComponent(std::unique_ptr<Component> c) {
        Component* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = detail::componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Object* findChild(std::string_view childName) const;

  private:
    friend class World;
    friend struct detail::LocalTransform;
    void attach(std::unique_ptr<Component> c);
    void setPositionUnderParent(Vec3 p);
    void setRotationUnderParent(Quat q);
    void updateWorld() const;
    void checkWorld() const;
    /// Marks this object's world pose and its subtree's out of date.
    void invalidateWorld() {
        if (!subtreeStale_) invalidateSubtree();
    }
    void invalidateSubtree();

    World* world_ = nullptr;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
};

namespace detail {

inline void LocalTransform::localChanged() {
    static_cast<Object*>(this)->invalidateWorld();
}

template <class T, size_t Offset>
LocalField<T, Offset>& LocalField<T, Offset>::operator=(const T& v) {
    // Bit for bit, so that -0 and NaN count as changes.
    if (std::memcmp(static_cast<const T*>(this), &v, sizeof(T)) != 0) {
        T::operator=(v);
        owner().localChanged();
    }
    return *this;
}

static_assert(std::is_standard_layout_v<LocalTransform>);
static_assert(offsetof(LocalTransform, localPosition) == 0);
static_assert(offsetof(LocalTransform, localRotation) == 12);
static_assert(offsetof(LocalTransform, localScale) == 28);

}  // namespace detail

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Object* c : children_)
        if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
        if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
    for (Object* c : children_) c->getComponentsInChildren<T>(out, includeInactive);
}

}  // namespace bh
