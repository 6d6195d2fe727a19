#pragma once
// A hired worker that trails the player in a slot of the player's worker line. Every physics
// step it closes frame time x 5 of the way to its slot (so it slows smoothly as it gets there)
// and turns as far toward the slot's facing; its animator's "Blend" is 15 x the distance it
// moved in that step.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/player/EscortFollower.h"

namespace bh {
class Animator;
}

class WorkerAI : public bh::Component, public EscortFollower {
    BH_COMPONENT(WorkerAI)
  public:
    static constexpr float kCatchUpPerSecond = 5.0f;
    static constexpr float kBlendPerMetre = 15.0f;

    bh::Ref<bh::Object> target;  ///< the slot it follows, set by the worker line
    bh::Vec3 LastPos{}, CurrPos{};

    void Start() override;
    void FixedUpdate() override;
    void FollowSlot(bh::Object& slot) override;

    /// The "Blend" value last written.
    float blend() const { return blend_; }

  private:
    void record();
    bh::Ref<bh::Animator> animator_;
    float blend_ = 0;
    bool recorded_ = false;
};
