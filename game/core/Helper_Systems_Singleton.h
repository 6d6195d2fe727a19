#pragma once
// Scene-singleton base of the game's managers: one live instance per type, found again after the
// scene that held it is unloaded. It never makes an instance itself.
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Helper_Systems {

template <class T>
class Singleton : public bh::Component {
public:
    /// The live instance, or null when no active object of the type is loaded.
    static T* Instance() {
        if (!_instance && bh::World::hasCurrent())
            _instance = bh::World::current().findFirstObjectOfType<T>();
        return _instance.get();
    }

    void Awake() override {
        T* existing = _instance.get();
        if (existing && existing != static_cast<T*>(this)) {
            // A second instance removes its whole object; the first one stays.
            world().destroy(object());
            return;
        }
        _instance = static_cast<T*>(this);
        SingletonAwake();
    }

protected:
    /// What a derived manager does when it is created (after the duplicate check).
    virtual void SingletonAwake() {}

private:
    static inline bh::Ref<T> _instance;
};

}  // namespace Helper_Systems
