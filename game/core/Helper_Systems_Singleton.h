#pragma once
// Scene-singleton base of the game's managers: one live instance per type; a second instance
// removes its own object when it wakes. It never makes an instance itself.
#include "game/core/SceneSingleton.h"

namespace Helper_Systems {

template <class T>
class Singleton : public detail::SceneSingleton<T> {
  public:
    /// The live instance, or null when none is awake in the loaded scenes.
    static T* Instance() { return detail::SceneSingleton<T>::live(); }
};

}  // namespace Helper_Systems
