#pragma once
// Scene-singleton base of the publisher's managers: like the game's, but it makes an instance on
// an object of its own when none is loaded, so Instance() is never null.
#include <string>

#include "game/core/SceneSingleton.h"

namespace QL {

template <class T>
class Singleton : public detail::SceneSingleton<T> {
    using Base = detail::SceneSingleton<T>;

  public:
    static T* Instance() {
        if (T* t = Base::live()) return t;
        bh::Object& o = bh::World::current().createObject(std::string("(Singleton) ") +
                                                          std::string(T::kTypeName));
        T* made = o.addComponent<T>();
        Base::hold(*made);
        return made;
    }
};

}  // namespace QL
