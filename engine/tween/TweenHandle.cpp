/*
 * Each call looks its tween up afresh by slot and generation, so a default-made or stale handle
 * yields a no-op or a zero result. Setters write into the shared record and return the handle for
 * chaining. Easing, loop and link changes also call syncLane, because started tweens may be
 * advanced from a copy of the record. Delay, speed and clock changes are ignored once the tween
 * has started.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace bh {

bool TweenHandle::isActive() const {
    if (!system_) return false;
    const Tweens::Record* r = system_->find(index_, generation_);
    if (!r) return false;
    bool lost;
    Tweens::targetOf(*r, lost);
    return !lost;
}

void TweenHandle::kill(bool complete) {
    if (system_) system_->kill(index_, generation_, complete);
}

TweenHandle& TweenHandle::ease(Ease ease) {
    if (!system_) return *this;
    if (Tweens::Record* r = system_->find(index_, generation_)) {
        r->ease = ease;
        // A curve takes precedence over the ease, so it goes back to the pool for the new ease to
        // show.
        if (r->curve != Tweens::kNone) {
            system_->curves_.release(r->curve);
            r->curve = Tweens::kNone;
        }
        system_->syncLane(index_);
    }
    return *this;
}

TweenHandle& TweenHandle::curve(const AnimationCurve& curve) {
    if (!system_) return *this;
    if (Tweens::Record* r = system_->find(index_, generation_)) {
        if (r->curve == Tweens::kNone) r->curve = system_->curves_.acquire();
        system_->curves_[r->curve] = curve;  // reuses the pooled curve's key storage
        system_->syncLane(index_);
    }
    return *this;
}

TweenHandle& TweenHandle::delay(float seconds) {
    if (!system_) return *this;
    if (Tweens::Record* r = system_->find(index_, generation_); r && !r->started)
        r->delay = seconds > 0 ? seconds : 0;  // NaN reads as no delay
    return *this;
}

TweenHandle& TweenHandle::speedBased(bool on) {
    if (!system_) return *this;
    if (Tweens::Record* r = system_->find(index_, generation_); r && !r->started)
        r->speedBased = on;
    return *this;
}

TweenHandle& TweenHandle::unscaledTime(bool on) {
    if (!system_) return *this;
    Tweens::Record* r = system_->find(index_, generation_);
    if (!r || r->started || r->unscaled == on) return *this;
    // Keep the age the tween already has, measured on the other clock.
    const double age = system_->clock(r->unscaled) - r->birth;
    r->unscaled = on;
    // With clocks at 10 scaled and 14 unscaled, a birth of 9.5 (age 0.5) becomes 13.5.
    r->birth = system_->clock(on) - age;
    return *this;
}

TweenHandle& TweenHandle::loops(int count, LoopType type) {
    if (!system_) return *this;
    if (Tweens::Record* r = system_->find(index_, generation_)) {
        // A count of 0 plays once; -5 is stored as -1, endless.
        r->loops = count < 0 ? -1 : std::max(1, count);
        r->loopType = type;
        system_->syncLane(index_);
    }
    return *this;
}

TweenHandle& TweenHandle::linkTo(Object& object) {
    if (!system_) return *this;
    if (Tweens::Record* r = system_->find(index_, generation_)) {
        r->link = &object;
        system_->syncLane(index_);
    }
    return *this;
}

void TweenHandle::setOnComplete(TweenCallback fn) {
    if (!system_) return;
    if (Tweens::Record* r = system_->find(index_, generation_)) r->onComplete = std::move(fn);
}

float TweenHandle::duration() const {
    if (!system_) return 0;
    const Tweens::Record* r = system_->find(index_, generation_);
    // Until start() turns it into seconds, a speed-based tween's duration field holds a speed,
    // hence 0.
    return r && !r->speedBased ? r->duration : 0;
}

float TweenHandle::elapsed() const {
    if (!system_) return 0;
    const Tweens::Record* r = system_->find(index_, generation_);
    if (!r || !r->started) return 0;
    // step() may start a tween up to kTimeSlack early, leaving startTime just ahead of the clock;
    // the clamp hides that.
    return static_cast<float>(std::max(0.0, system_->clock(r->unscaled) - r->startTime));
}

}  // namespace bh
