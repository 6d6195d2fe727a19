#pragma once
// The one mechanism behind every scene singleton of the game and the publisher layer: an
// instance takes its class's place in the world's table (SceneSingletons) when it wakes, and
// Instance() reads that place. The bases differ only in what a second instance does when it
// wakes while a live one holds the place.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/SceneSingletons.h"

namespace detail {

enum class SecondInstance {
    /// Removes its own whole object; the first keeps the place (Helper_Systems and QL bases).
    DestroysItsObject,
    /// Takes the place (components that set a plain static field to themselves when created).
    TakesThePlace,
};

template <class T, SecondInstance Second = SecondInstance::DestroysItsObject>
class SceneSingleton : public bh::Component {
  public:
    /// Takes the place; a derived class wakes through SingletonAwake.
    void Awake() final {
        SceneSingletons& table = SceneSingletons::of(world());
        const size_t place = SceneSingletons::placeOf<T>();
        if constexpr (Second == SecondInstance::DestroysItsObject) {
            bh::Component* held = table.find(place);
            if (held && held != this) {
                world().destroy(object());
                return;
            }
        }
        table.hold(place, *this);
        SingletonAwake();
    }

  protected:
    /// What a derived class does when it wakes (after it has taken the place).
    virtual void SingletonAwake() {}

    /// The live instance in the current world, or null.
    static T* live() {
        if (!bh::World::hasCurrent()) return nullptr;
        SceneSingletons& table = SceneSingletons::of(bh::World::current());
        return static_cast<T*>(table.find(SceneSingletons::placeOf<T>()));
    }
    /// Puts `instance` in the place before it wakes (one made inside a construction scope wakes
    /// when the scope ends).
    static void hold(T& instance) {
        SceneSingletons::of(instance.world()).hold(SceneSingletons::placeOf<T>(), instance);
    }
};

}  // namespace detail
