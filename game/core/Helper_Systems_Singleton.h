#pragma once
// Scene-singleton base of the game's managers: one live instance per type, found again after the
// scene that held it is unloaded. It never makes an instance itself.
#include "game/core/SceneSingleton.h"

namespace Helper_Systems {

template <class T>
class Singleton : public detail::SceneSingleton<T> {
  public:
    /// The live instance, or null when no active object of the type is loaded.
    static T* Instance() { return detail::SceneSingleton<T>::findInstance(); }
};

}  // namespace Helper_Systems
