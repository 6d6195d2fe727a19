#pragma once
// The tweening layer's front door: one call per kind of tween, on the world of the target.
//
//   bh::tween::move(coin, pad.position(), 0.5f).ease(bh::Ease::InOutCubic).onComplete(...);
//   bh::tween::jump(box, pointA, 2.0f, 1, cookTime).ease(bh::Ease::Linear);
//   bh::tween::punchScale(item, {1, 1, 1}, 0.3f, 1, 1.0f).curve(normalizedCurve);
//   bh::tween::killAll(obj);  // e.g. when a pooled object is given back
//
// Durations are seconds (or speeds with .speedBased()); positions metres; angles degrees.
// See Tweens.h for the timing rules and TweenHandle.h for the settings.
#include <utility>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"

namespace bh::tween {

inline Tweens& of(Object& o) {
    return o.world().system<Tweens>();
}

inline TweenHandle move(Object& o, Vec3 end, float duration) {
    return of(o).move(o, end, duration);
}
inline TweenHandle localMove(Object& o, Vec3 end, float duration) {
    return of(o).localMove(o, end, duration);
}
inline TweenHandle jump(Object& o, Vec3 end, float jumpPower, int numJumps, float duration) {
    return of(o).jump(o, end, jumpPower, numJumps, duration);
}
inline TweenHandle localJump(Object& o, Vec3 end, float jumpPower, int numJumps, float duration) {
    return of(o).localJump(o, end, jumpPower, numJumps, duration);
}
inline TweenHandle punchPosition(Object& o, Vec3 punch, float duration, int vibrato = 10,
                                 float elasticity = 1) {
    return of(o).punchPosition(o, punch, duration, vibrato, elasticity);
}
inline TweenHandle punchScale(Object& o, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1) {
    return of(o).punchScale(o, punch, duration, vibrato, elasticity);
}
inline TweenHandle scaleTo(Object& o, Vec3 end, float duration) {
    return of(o).scaleTo(o, end, duration);
}
inline TweenHandle scaleTo(Object& o, float end, float duration) {
    return of(o).scaleTo(o, end, duration);
}
inline TweenHandle rotate(Object& o, Vec3 endDegrees, float duration,
                          RotateMode mode = RotateMode::Fast) {
    return of(o).rotate(o, endDegrees, duration, mode);
}
inline TweenHandle rotate(Object& o, Quat end, float duration) {
    return of(o).rotate(o, end, duration);
}
inline TweenHandle localRotate(Object& o, Vec3 endDegrees, float duration,
                               RotateMode mode = RotateMode::Fast) {
    return of(o).localRotate(o, endDegrees, duration, mode);
}
inline TweenHandle localRotate(Object& o, Quat end, float duration) {
    return of(o).localRotate(o, end, duration);
}
/// A float tween in `world` through a getter and a setter (UI fills, camera blends, counters).
template <class G, class S>
TweenHandle to(World& world, G&& getter, S&& setter, float end, float duration) {
    return world.system<Tweens>().to(std::forward<G>(getter), std::forward<S>(setter), end,
                                     duration);
}
/// A float field tweened in place (see Tweens::to(float&, ...)).
inline TweenHandle to(World& world, float& field, float end, float duration) {
    return world.system<Tweens>().to(field, end, duration);
}
/// Kills every tween on `o`; returns how many.
inline int killAll(Object& o, bool complete = false) {
    Tweens* t = o.world().findSystem<Tweens>();
    return t ? t->killAll(o, complete) : 0;
}

}  // namespace bh::tween
