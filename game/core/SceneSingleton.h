#pragma once
// What both scene-singleton bases share: one live instance per concrete type, held as a handle
// (so it reads absent once its object is destroyed or its scene unloaded), and the creation step
// that removes a second instance's whole object.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace detail {

template <class T>
class SceneSingleton : public bh::Component {
  public:
    void Awake() override {
        T* existing = _instance.get();
        if (existing && existing != static_cast<T*>(this)) {
            world().destroy(object());
            return;
        }
        _instance = static_cast<T*>(this);
        SingletonAwake();
    }

  protected:
    /// What a derived manager does when it is created (after the duplicate check).
    virtual void SingletonAwake() {}

    /// The held instance, or the first active one of the loaded scenes (then held).
    static T* findInstance() {
        if (!_instance && bh::World::hasCurrent())
            _instance = bh::World::current().findFirstObjectOfType<T>();
        return _instance.get();
    }
    static void setInstance(T* t) { _instance = t; }

  private:
    static inline bh::Ref<T> _instance;
};

}  // namespace detail
