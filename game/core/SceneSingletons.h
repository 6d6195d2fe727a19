#pragma once
// The scene singletons of one world: for each singleton class, the instance that holds its
// place. An instance takes the place when it wakes (engine Awake) and is found again in constant
// time. A place reads empty once its instance is destroyed (it is held by handle) and already
// while its object is being destroyed: a synchronous scene load only marks the scenes it
// replaces for destruction at the end of the frame, and the new scene's instances must not
// defer to them.
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

class SceneSingletons : public bh::WorldSystem {
  public:
    explicit SceneSingletons(bh::World&) {}
    ~SceneSingletons() override;

    /// The table of `world`, made on first use.
    static SceneSingletons& of(bh::World& world);

    /// The place of singleton class T: one small index per class, the same in every world.
    template <class T>
    static size_t placeOf() {
        static const size_t place = nextPlace();
        return place;
    }

    /// The live instance holding `place`, or null (never set, destroyed, or being destroyed).
    bh::Component* find(size_t place) const {
        if (place >= places_.size()) return nullptr;
        bh::Component* c = places_[place].get();
        if (!c || c->isDestroyPending() || c->object().isDestroyPendingInHierarchy())
            return nullptr;
        return c;
    }
    void hold(size_t place, bh::Component& instance);

  private:
    static size_t nextPlace();

    std::vector<bh::Ref<bh::Component>> places_;
};
