#pragma once
// Scene-singleton base of the publisher's managers: like the game's, but it makes an instance on
// an object of its own when none is loaded, so Instance() is never null.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace QL {

template <class T>
class Singleton : public bh::Component {
public:
    static T* Instance() {
        if (!_instance) _instance = bh::World::current().findFirstObjectOfType<T>();
        if (!_instance) {
            bh::Object& o = bh::World::current().createObject(
                std::string("(Singleton) ") + std::string(T::kTypeName));
            _instance = o.addComponent<T>();
        }
        return _instance.get();
    }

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
    virtual void SingletonAwake() {}

private:
    static inline bh::Ref<T> _instance;
};

}  // namespace QL
