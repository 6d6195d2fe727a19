#pragma once
// One coin of a coin stack (or of the gift stack). Touched by the player's "CoinPicker" trigger
// it starts its stack's collection; launched, it flies up around the player and then homes in on
// the player's head, where it vanishes. The coin has a physics body and a trigger collider.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace bh {
class Collider;
}

class SingleCoinTrigger : public bh::Component {
    BH_COMPONENT(SingleCoinTrigger)
  public:
    /// The tag of the player's coin pick-up collider.
    static constexpr const char* kPickerTag = "CoinPicker";
    /// Homing speed per unit of ReferenceManager.CoinMovemnetSpeed, metres per second.
    static constexpr float kHomingFactor = 25;
    /// A homing coin this close to its target (metres) has arrived.
    static constexpr float kArrival = 0.1f;

    bh::Ref<bh::Object> target;  ///< the point it homes in on; null while it is not homing
    bh::Vec3 defualtPos;         ///< its local position in the stack, captured on its first frame

    void Start() override;
    void Update() override;
    void OnTriggerEnter(bh::Collider& other) override;

    /// Starts homing on `target`.
    void settarget(bh::Object* target);
    /// Ready for reuse: active, back at its place in the stack, unrotated, at its first-frame
    /// scale, with its body dynamic and its collider on, no tween and no target.
    virtual void Reset();
    /// Launched or homing: between its stack's collection and its reset or arrival.
    bool isFlying() const { return flying_; }
    /// Marks the coin as launched (its body kinematic, its collider off).
    void beginLaunch();

  private:
    bh::Vec3 defaultScale_ = bh::Vec3::one();
    bool captured_ = false;
    bool homing_ = false;  // a target was set (it may have gone since)
    bool flying_ = false;
};
