#pragma once
// Names one tween and sets it up, fluently:
//
//   bh::TweenHandle h = bh::tween::move(obj, target, 0.5f)
//                           .ease(bh::Ease::InOutCubic).delay(0.2f).onComplete([this] { landed();
//                           });
//   h.kill();      // stop where it is, no callback
//   h.kill(true);  // jump to the end value and run the callback (once)
//
// A handle is a small value (system, slot, generation). Once its tween has ended, been killed or
// lost its target, the handle reads as inactive and every call on it does nothing, even if the
// slot now holds another tween. A handle must not outlive the world of its tween.
#include <cstdint>
#include <utility>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace bh {

class AnimationCurve;
class Object;
class Tweens;

class TweenHandle {
  public:
    TweenHandle() = default;

    /// Running or waiting out its delay, with its target (if it has one) still there.
    bool isActive() const;
    explicit operator bool() const { return isActive(); }

    /// Stops the tween. With `complete`, it first takes its end value and runs its completion
    /// callback, unless the callback already ran or the target is gone.
    void kill(bool complete = false);
    void complete() { kill(true); }

    // Settings. Timing settings (delay, speed, time source) take effect only before the tween
    // starts, i.e. in the frame that made it; easing and callbacks can change at any time.
    TweenHandle& ease(Ease ease);
    /// Eases by a curve: the curve's key time range maps onto the tween's duration and its value
    /// is the progress (0 at the start value, 1 at the end value). The curve is copied.
    TweenHandle& curve(const AnimationCurve& curve);
    /// Seconds to wait before starting; the start value is read when the delay has passed.
    TweenHandle& delay(float seconds);
    /// Reads the duration argument as a speed (units, scale units or degrees per second); the
    /// duration is the distance divided by that speed, fixed when the tween starts.
    TweenHandle& speedBased(bool on = true);
    /// Uses unscaled frame time, so the tween runs through a paused or slowed world.
    TweenHandle& unscaledTime(bool on = true);
    /// Plays `count` times in all (-1: forever; the callback then only runs through kill(true)).
    TweenHandle& loops(int count, LoopType type = LoopType::Restart);
    /// Ties the tween to an object: when the object is destroyed the tween stops silently. Made
    /// for value tweens; transform tweens are tied to their target already.
    TweenHandle& linkTo(Object& object);

    /// Runs once, in the tween phase of the frame in which the tween reaches its end (or inside
    /// kill(true)). It may start and kill tweens, its own included. Replaces an earlier one.
    template <class F>
    TweenHandle& onComplete(F&& fn) {
        setOnComplete(TweenCallback(std::forward<F>(fn)));
        return *this;
    }

    /// Duration in seconds of one loop (for a speed-based tween: known once it has started).
    float duration() const;
    /// Seconds since the tween started (0 while it waits out its delay).
    float elapsed() const;

    bool operator==(const TweenHandle&) const = default;

  private:
    friend class Tweens;
    TweenHandle(Tweens* s, uint32_t index, uint32_t generation)
        : system_(s), index_(index), generation_(generation) {}
    void setOnComplete(TweenCallback fn);

    Tweens* system_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace bh
