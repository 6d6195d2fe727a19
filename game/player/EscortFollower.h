#pragma once
// A hired worker that trails the player: the worker line hands it the slot to follow.
#include "engine/core/Object.h"

class EscortFollower {
  public:
    virtual ~EscortFollower() = default;
    /// Follow `slot` from now on (sets the navigation target and switches the follower on).
    virtual void FollowSlot(bh::Object& slot) = 0;

    static EscortFollower* of(const bh::Object& obj) {
        for (auto& c : obj.components())
            if (auto* f = dynamic_cast<EscortFollower*>(c.get())) return f;
        return nullptr;
    }
};
