#pragma once
// Components: plain classes attached to scene objects and driven by the world's life-cycle hooks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Handle.h"

namespace bh {

class Object;
class World;
class Collider;
class Sequence;
class SeqHandle;

class Component : public Tracked {
  public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    World& world() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy (its hooks run).
    bool isActiveAndEnabled() const { return enableCalled_; }
    bool hasStarted() const { return started_; }
    bool isDestroyPending() const { return destroyPending_; }
    /// The registered type name; components register theirs with BH_COMPONENT.
    virtual std::string_view typeName() const { return "Component"; }

    template <class T>
    T* getComponent() const;

    // Timed sequences owned by this component (see engine/seq).
    SeqHandle startSequence(Sequence seq);
    void stopSequence(SeqHandle& handle);
    void stopAllSequences();

    // Life-cycle hooks, in the order the world calls them.
    virtual void Awake() {}     ///< created (first time its object is active)
    virtual void OnEnable() {}  ///< enabled, or its object activated
    virtual void Start() {}     ///< first frame, before the first Update
    // The world stops calling a per-frame hook the component does not override: these base
    // versions note that they ran (an override must not call them).
    virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
    virtual void Update() { idleHooks_ |= kIdleUpdate; }
    virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The physics world stops telling a component of trigger contacts it does not handle, the
    // same way.
    virtual void OnTriggerEnter(Collider&) { idleHooks_ |= kIdleTriggerEnter; }
    virtual void OnTriggerStay(Collider&) { idleHooks_ |= kIdleTriggerStay; }
    virtual void OnTriggerExit(Collider&) { idleHooks_ |= kIdleTriggerExit; }
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}

  private:
    friend class Object;
    friend class World;
    friend class Physics;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    bool started_ = false;
    bool destroyPending_ = false;
    static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    static constexpr uint8_t kIdleTriggerEnter = 8, kIdleTriggerStay = 16, kIdleTriggerExit = 32;
    uint8_t idleHooks_ = 0;  // per-frame and trigger hooks found not overridden
    size_t liveIndex_ = 0;   // place in the world's list of every component
    size_t hookIndex_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // places in its per-frame hook lists
    size_t startIndex_ = SIZE_MAX;  // place in its list of components waiting to start
};

/// Declares the registered type name of a component class.
#define BH_COMPONENT(Type) BH_COMPONENT_NAMED(Type, #Type)
/// Same, with a name of its own (for example one with a namespace: "ostra.LevelManager").
#define BH_COMPONENT_NAMED(Type, Name)                  \
  public:                                               \
    static constexpr std::string_view kTypeName = Name; \
    std::string_view typeName() const override {        \
        return kTypeName;                               \
    }                                                   \
                                                        \
  private:

}  // namespace bh
