#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"

namespace bh {

namespace {

// Slack when comparing clock times: frame times summed in double and durations given in float
// differ by far less than this, and no frame is anywhere near this short.
constexpr double kTimeSlack = 1e-5;
// How many slots ahead the pass prefetches a transform run, and the object of one.
constexpr uint32_t kAheadRun = 8, kAheadObject = 4;

// sin(x) for |x| <= pi/2: its Taylor polynomial to x^11, within 1.7e-7 of the true sine (about
// two float steps near 1). A punch needs no more, and it costs five multiply-adds, no call.
[[gnu::always_inline]] inline float sinHalfTurn(float x) {
    const float x2 = x * x;
    float p = -2.5052108e-8f;    // -1/11!
    p = p * x2 + 2.7557319e-6f;  // 1/9!
    p = p * x2 - 1.9841270e-4f;  // -1/7!
    p = p * x2 + 8.3333333e-3f;  // 1/5!
    p = p * x2 - 1.6666667e-1f;  // -1/3!
    return x + x * x2 * p;
}

// Offset of a punch at progress u: 2 * vibrato half-swings of a sine, alternately towards the
// punch and (scaled by elasticity) away from it, their reach falling linearly to zero.
Vec3 punchOffset(Vec3 punch, int vibrato, float elasticity, float u) {
    const int halves = 2 * vibrato;
    const float x = clamp01(u) * static_cast<float>(halves);
    const int k = std::min(static_cast<int>(x), halves - 1);
    // The odd half-swings go the other way, by elasticity (a select, not a branch: the half
    // changes from one tween to the next).
    const float side = (k & 1) ? -elasticity : 1.0f;
    const float reach = (1 - static_cast<float>(k) / static_cast<float>(halves)) * side;
    // sin(pi f) for f in [0, 1], folded about its peak: sin(pi f) = sin(pi (1 - f)).
    const float f = x - static_cast<float>(k);
    return punch * (reach * sinHalfTurn(kPi * std::min(f, 1 - f)));
}

// Height of the hop at progress u, as a fraction of the jump power: one parabola per jump,
// 0 at its ends and 1 at its middle.
float jumpHump(int jumps, float u) {
    const float x = clamp01(u) * static_cast<float>(jumps);
    const float f = x - static_cast<float>(static_cast<int>(x));  // the floor: x >= 0
    return 4 * f * (1 - f);
}

}  // namespace

Tweens::Tweens(World& world) : world_(world) {
    world.addHook(Phase::Tween, 0, [this] { advance(); });
}

Tweens::~Tweens() = default;

// ---- Creation ----

TweenHandle Tweens::make(Kind kind, Object* target, float duration) {
    const uint32_t i = records_.acquire();
    Record& r = records_[i];
    r.target = target;
    r.link.reset();
    r.live = true;
    r.started = false;
    r.finishing = false;
    r.speedBased = false;
    r.unscaled = false;
    r.kind = kind;
    r.ease = Ease::OutQuad;
    r.rotateMode = RotateMode::Fast;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.count = 1;
    r.power = 0;
    r.delay = 0;
    r.duration = duration;
    r.curve = kNone;
    r.binding = kNone;
    r.firstPass = pass_ + 1;
    r.serial = serial_++;
    r.birth = clock(false);
    r.startTime = 0;
    r.perSecond = 0;
    r.from = r.to = Vec3{};
    r.qFrom = r.qTo = Quat{};
    r.arc = r.arcScale = 0;
    r.field = nullptr;
    r.lane = kNone;
    if (general_.size() < records_.size()) {
        general_.resize(records_.size(), kSkip);
        runs_.resize(records_.size());
    }
    general_[i] = kGeneral;
    return TweenHandle(this, i, r.generation);
}

TweenHandle Tweens::to(float& field, float end, float duration) {
    TweenHandle h = make(Kind::Field, nullptr, duration);
    Record& r = records_[h.index_];
    r.field = &field;
    r.to.x = end;
    return h;
}

TweenHandle Tweens::move(Object& target, Vec3 end, float duration) {
    TweenHandle h = make(Kind::Move, &target, duration);
    records_[h.index_].to = end;
    return h;
}

TweenHandle Tweens::localMove(Object& target, Vec3 end, float duration) {
    TweenHandle h = make(Kind::LocalMove, &target, duration);
    records_[h.index_].to = end;
    return h;
}

TweenHandle Tweens::jump(Object& target, Vec3 end, float jumpPower, int numJumps, float duration) {
    TweenHandle h = make(Kind::Jump, &target, duration);
    Record& r = records_[h.index_];
    r.to = end;
    r.power = jumpPower;
    r.count = std::max(1, numJumps);
    return h;
}

TweenHandle Tweens::localJump(Object& target, Vec3 end, float jumpPower, int numJumps,
                              float duration) {
    TweenHandle h = jump(target, end, jumpPower, numJumps, duration);
    records_[h.index_].kind = Kind::LocalJump;
    return h;
}

TweenHandle Tweens::punchPosition(Object& target, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    TweenHandle h = make(Kind::PunchPosition, &target, duration);
    Record& r = records_[h.index_];
    r.to = punch;
    r.count = std::max(1, vibrato);
    r.power = clamp01(elasticity);
    return h;
}

TweenHandle Tweens::punchScale(Object& target, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    TweenHandle h = punchPosition(target, punch, duration, vibrato, elasticity);
    records_[h.index_].kind = Kind::PunchScale;
    return h;
}

TweenHandle Tweens::scaleTo(Object& target, Vec3 end, float duration) {
    TweenHandle h = make(Kind::Scale, &target, duration);
    records_[h.index_].to = end;
    return h;
}

TweenHandle Tweens::rotate(Object& target, Vec3 endDegrees, float duration, RotateMode mode) {
    TweenHandle h = make(Kind::Rotate, &target, duration);
    Record& r = records_[h.index_];
    r.to = endDegrees;
    r.qTo = Quat::euler(endDegrees);
    r.rotateMode = mode;
    return h;
}

TweenHandle Tweens::rotate(Object& target, Quat end, float duration) {
    TweenHandle h = make(Kind::Rotate, &target, duration);
    // Kept as given when it is a unit quaternion, so the tween ends on exactly that value.
    const float n = dot(end, end);
    records_[h.index_].qTo = std::fabs(n - 1) > 1e-5f ? end.normalized() : end;
    return h;
}

TweenHandle Tweens::localRotate(Object& target, Vec3 endDegrees, float duration, RotateMode mode) {
    TweenHandle h = rotate(target, endDegrees, duration, mode);
    records_[h.index_].kind = Kind::LocalRotate;
    return h;
}

TweenHandle Tweens::localRotate(Object& target, Quat end, float duration) {
    TweenHandle h = rotate(target, end, duration);
    records_[h.index_].kind = Kind::LocalRotate;
    return h;
}

TweenHandle Tweens::makeValue(Getter getter, Setter setter, float end, float duration) {
    TweenHandle h = make(Kind::Value, nullptr, duration);
    const uint32_t b = bindings_.acquire();
    Binding& bd = bindings_[b];
    bd.get = std::move(getter);
    bd.set = std::move(setter);
    bd.busy = 0;
    bd.releasePending = false;
    Record& r = records_[h.index_];
    r.binding = b;
    r.to.x = end;
    return h;
}

// ---- Lookup ----

Tweens::Record* Tweens::find(uint32_t index, uint32_t generation) {
    if (index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.live && r.generation == generation ? &r : nullptr;
}

const Tweens::Record* Tweens::find(uint32_t index, uint32_t generation) const {
    if (index >= records_.size()) return nullptr;
    const Record& r = records_[index];
    return r.live && r.generation == generation ? &r : nullptr;
}

double Tweens::clock(bool unscaled) const {
    return unscaled ? world_.time().unscaledTime : world_.time().time;
}

Object* Tweens::targetOf(const Record& r, bool& lost) {
    // A target (or link) that goes at the end of this frame is lost already: its callback would
    // act for an object whose scene may have been replaced, through the new scene's managers.
    Object* o = r.target.get();
    const Object* link = r.link.get();
    lost = (!o && !r.target.isNull()) || (o && o->isDestroyPendingInHierarchy()) ||
           (!r.link.isNull() && (!link || link->isDestroyPendingInHierarchy()));
    return o;
}

// ---- The pass ----

void Tweens::advance() {
    ++pass_;
    const Time& t = world_.time();
    const double scaledNow = t.time, unscaledNow = t.unscaledTime;
    // Slots made during this pass belong to later passes (firstPass), so the count read here
    // covers every slot this pass may advance; slots are re-read by index after each callback.
    // The lane first: it holds field tweens started in earlier passes only.
    if (!fieldLane_.empty()) advanceLane(scaledNow, unscaledNow);
    // Transform runs and the general tweens in one walk, in slot order as ever: a callback or a
    // world-space write of one may depend on what an earlier one wrote.
    const uint64_t requests = world_.destroyRequests();
    const uint32_t n = records_.size();
    for (uint32_t i = 0; i < n; ++i) {
        // Past the slots the pass leaves alone (free, or in the field lane) eight at a time;
        // the table is read afresh after each tween, whose callback may have grown it.
        const uint8_t* modes = general_.data();
        for (uint64_t eight; i + 8 <= n; i += 8) {
            std::memcpy(&eight, modes + i, 8);
            if (eight) break;
        }
        while (i < n && modes[i] == kSkip) ++i;
        if (i >= n) break;
        const uint8_t mode = modes[i];
        if (mode == kRun) {
            // The runs and their objects are far apart in memory: ask for them ahead (a slot
            // that is not a run has a stale pointer, harmless to a prefetch).
            if (i + kAheadRun < n) {
                const char* ahead = reinterpret_cast<const char*>(&runs_[i + kAheadRun]);
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + sizeof(XformRun) - 1);
            }
            if (i + kAheadObject < n) __builtin_prefetch(runs_[i + kAheadObject].obj);
            advanceRun(i, scaledNow, unscaledNow);
            continue;
        }
        const Record& r = records_[i];
        if (!r.live || r.firstPass > pass_) continue;
        step(i, scaledNow, unscaledNow);
    }
    // Every run was checked against these requests, unless a callback asked for more.
    if (world_.destroyRequests() == requests) checkedRequests_ = requests;
}

namespace {

// Inlined into both lanes: the usual eases cost no call.
[[gnu::always_inline]] inline float laneEase(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        default:
            return evaluateEase(e, t);
    }
}

// The eases of the transform runs: those of laneEase and the cubic and back ones that the game
// and the benchmarks use, written as evaluateEase writes them (the same values to the bit) but
// with no call. The in-out ones work out both halves and pick one: which half a tween is in
// changes from one tween to the next, so a branch there would often be mispredicted.
[[gnu::always_inline]] inline float runEase(Ease e, float t) {
    switch (e) {
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = -2 * t + 2;
            const float in = 4 * t * t * t, out = 1 - u * u * u / 2;
            return t < 0.5f ? in : out;
        }
        case Ease::InOutBack: {
            constexpr float c = 1.70158f * 1.525f;
            const float a = 2 * t, b = 2 * t - 2;
            const float in = a * a * ((c + 1) * a - c) / 2;
            const float out = (b * b * ((c + 1) * b + c) + 2) / 2;
            return t < 0.5f ? in : out;
        }
        default:
            return laneEase(e, t);
    }
}

}  // namespace

// Its hot loop moves with the code placed before it; a fixed alignment keeps its speed from
// depending on that.
[[gnu::aligned(64)]] void Tweens::advanceLane(double scaledNow, double unscaledNow) {
    laneDone_.clear();
    laneLost_.clear();
    const size_t n = fieldLane_.size();
    FieldRun* runs = fieldLane_.data();
    for (size_t k = 0; k < n; ++k) {
        const FieldRun& f = runs[k];
        if (f.linked) {
            const Record& r = records_[f.slot];
            const Object* link = r.link.get();
            if (!link || link->isDestroyPendingInHierarchy()) {
                laneLost_.emplace_back(f.slot, r.generation);
                continue;
            }
        }
        const double now = f.unscaled ? unscaledNow : scaledNow;
        if (now + kTimeSlack >= f.end) {
            laneDone_.emplace_back(f.slot, 0);
            continue;
        }
        const double loops = std::max(0.0, now - f.start) * f.perSecond;
        // Truncation is the floor here (loops >= 0), without a call to floor() on a target
        // with no rounding instruction.
        const int64_t loop = static_cast<int64_t>(loops);
        float t = static_cast<float>(loops - static_cast<double>(loop));
        if (f.yoyo && (loop & 1)) t = 1 - t;
        // The same values as the general pass: exact ends, lerp between.
        *f.field = t >= 1 ? f.to : t <= 0 ? f.from : lerp(f.from, f.to, laneEase(f.ease, t));
    }
    for (auto [slot, gen] : laneLost_)
        if (alive(slot, gen)) release(slot);
    // Completions run their callbacks in slot order, as the general pass would.
    if (laneDone_.empty()) return;
    for (auto& d : laneDone_) d.second = records_[d.first].generation;
    std::sort(laneDone_.begin(), laneDone_.end());
    for (auto [slot, gen] : laneDone_)
        if (alive(slot, gen) && records_[slot].lane != kNone) finish(slot, nullptr);
}

inline void Tweens::advanceRun(uint32_t index, double scaledNow, double unscaledNow) {
    const XformRun& x = runs_[index];
    // Targets and links are only looked at once something may have gone (see step()).
    if (world_.destroyRequests() != checkedRequests_) {
        bool lost;
        targetOf(records_[index], lost);
        if (lost) {
            release(index);
            return;
        }
    }
    // The same arithmetic as step() and apply(), on the run's copy of the record.
    const double now = x.unscaled ? unscaledNow : scaledNow;
    const double elapsed = std::max(0.0, now - x.start);
    if (elapsed + kTimeSlack >= x.total) {
        finish(index, x.obj);
        return;
    }
    const double loops = elapsed * x.perSecond;
    const int64_t loop = static_cast<int64_t>(loops);  // the floor: loops >= 0
    float t = static_cast<float>(loops - static_cast<double>(loop));
    if (x.yoyo && (loop & 1)) t = 1 - t;
    const bool atEnd = t >= 1, atStart = t <= 0;
    const float u = atEnd              ? 1
                    : atStart          ? 0
                    : x.curve != kNone ? curveAt(x.curve, t)
                                       : runEase(x.ease, t);
    writeMotion(x.kind, x.obj, x, atStart, atEnd, u);
}

void Tweens::syncRun(uint32_t index) {
    Record& r = records_[index];
    const bool rotation = r.kind == Kind::Rotate || r.kind == Kind::LocalRotate;
    if (r.kind == Kind::Value || (rotation && r.rotateMode != RotateMode::Fast)) return;
    XformRun& x = runs_[index];
    x.obj = r.target.get();
    x.start = r.startTime;
    x.perSecond = r.perSecond;
    x.total = r.loops < 0 ? std::numeric_limits<double>::infinity()
                          : static_cast<double>(r.duration) * r.loops;
    x.from = r.from;
    x.to = r.to;
    x.qFrom = r.qFrom;
    x.qTo = r.qTo;
    x.power = r.power;
    x.arc = r.arc;
    x.arcScale = r.arcScale;
    x.count = r.count;
    x.curve = r.curve;
    x.kind = r.kind;
    x.ease = r.ease;
    x.yoyo = r.loopType == LoopType::Yoyo;
    x.unscaled = r.unscaled;
    general_[index] = kRun;
}

void Tweens::syncLane(uint32_t index) {
    Record& r = records_[index];
    if (!lanes_ || !r.live || !r.started) return;
    if (r.kind != Kind::Field) {
        syncRun(index);
        return;
    }
    if (r.curve != kNone) {
        leaveLane(index);
        return;
    }
    if (r.lane == kNone) {
        r.lane = static_cast<uint32_t>(fieldLane_.size());
        fieldLane_.emplace_back();
        general_[index] = kSkip;
    }
    FieldRun& f = fieldLane_[r.lane];
    f.field = r.field;
    f.from = r.from.x;
    f.to = r.to.x;
    f.start = r.startTime;
    f.perSecond = r.perSecond;
    f.end = r.loops < 0 ? std::numeric_limits<double>::infinity()
                        : r.startTime + static_cast<double>(r.duration) * r.loops;
    f.slot = index;
    f.ease = r.ease;
    f.yoyo = r.loopType == LoopType::Yoyo;
    f.unscaled = r.unscaled;
    f.linked = !r.link.isNull();
}

void Tweens::leaveLane(uint32_t index) {
    Record& r = records_[index];
    if (r.lane == kNone) return;
    const uint32_t k = r.lane;
    if (k + 1 != fieldLane_.size()) {
        fieldLane_[k] = fieldLane_.back();
        records_[fieldLane_[k].slot].lane = k;
    }
    fieldLane_.pop_back();
    r.lane = kNone;
    general_[index] = r.live ? kGeneral : kSkip;
}

void Tweens::step(uint32_t index, double scaledNow, double unscaledNow) {
    Record& r = records_[index];
    bool lost;
    Object* obj = targetOf(r, lost);
    if (lost) {
        release(index);
        return;
    }
    const double now = r.unscaled ? unscaledNow : scaledNow;
    if (!r.started) {
        if (now + kTimeSlack < r.birth + r.delay) return;
        const uint32_t gen = r.generation;
        start(index, obj);
        if (!alive(index, gen)) return;
        // From the next pass on, a lane advances it (this pass still writes its first value).
        syncLane(index);
    }
    const double elapsed = std::max(0.0, now - r.startTime);
    const double d = r.duration;
    if (r.loops >= 0 && elapsed + kTimeSlack >= d * r.loops) {
        finish(index, obj);
        return;
    }
    const double loops = elapsed * r.perSecond;
    const int64_t loop = static_cast<int64_t>(loops);  // the floor: loops >= 0
    float t = static_cast<float>(loops - static_cast<double>(loop));
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1 - t;
    apply(index, obj, t);
}

void Tweens::start(uint32_t index, Object* obj) {
    Record& r = records_[index];
    const uint32_t gen = r.generation;
    r.started = true;
    r.startTime = r.birth + r.delay;
    float distance = 0;  // for a speed-based duration
    switch (r.kind) {
        case Kind::Move:
        case Kind::Jump:
            r.from = obj->position();
            distance = (r.to - r.from).length();
            break;
        case Kind::LocalMove:
        case Kind::LocalJump:
            r.from = obj->localPosition;
            distance = (r.to - r.from).length();
            break;
        case Kind::PunchPosition:
            r.from = obj->localPosition;
            distance = r.to.length();
            if (const Object* p = obj->parent())  // the punch is given in world space
                r.to = p->inverseTransformPoint(p->position() + r.to) -
                       p->inverseTransformPoint(p->position());
            break;
        case Kind::PunchScale:
            r.from = obj->localScale;
            distance = r.to.length();
            break;
        case Kind::Scale:
            r.from = obj->localScale;
            distance = (r.to - r.from).length();
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            const bool world = r.kind == Kind::Rotate;
            r.qFrom = world ? obj->rotation() : obj->localRotation;
            if (r.rotateMode == RotateMode::FastBeyond360) {
                r.from = world ? obj->eulerAngles() : obj->localEulerAngles();
                distance = (r.to - r.from).length();
            } else {
                // The arc is fixed for the whole tween; work it out once instead of per frame.
                const float d = dot(r.qFrom, r.qTo);
                const float c = std::min(std::fabs(d), 1.0f);
                const float half = std::acos(c);  // half the rotation angle, radians
                r.arc = c > 0.9995f ? 0 : half;
                r.arcScale = std::copysign(r.arc > 0 ? 1 / std::sin(r.arc) : 1.0f, d);
                distance = 2 * half * kRad2Deg;
            }
            break;
        }
        case Kind::Value:
            r.from.x = readValue(r.binding);
            if (!r.live || r.generation != gen) return;  // the getter ended this tween
            distance = std::fabs(r.to.x - r.from.x);
            break;
        case Kind::Field:
            r.from.x = *r.field;
            distance = std::fabs(r.to.x - r.from.x);
            break;
    }
    if (r.speedBased) {
        const float speed = r.duration;
        if (speed > 0) {
            r.duration = distance / speed;
        } else {
            Log::warning("tween: a speed-based tween with speed " + std::to_string(speed) +
                         " ends at once");
            r.duration = 0;
        }
        r.speedBased = false;
    }
    if (!(std::isfinite(r.duration) && r.duration > 0)) {
        // Nothing to play: a zero-length tween ends at once, even when asked to loop.
        r.duration = 0;
        r.loops = 1;
    }
    r.perSecond = r.duration > 0 ? 1.0 / r.duration : 0;
}

template <class M>
Quat Tweens::arcLerp(const M& r, float u) {
    const Quat& a = r.qFrom;
    const Quat& b = r.qTo;
    float wa, wb;
    if (r.arc > 0) {
        wa = std::sin((1 - u) * r.arc) * std::fabs(r.arcScale);
        wb = std::sin(u * r.arc) * r.arcScale;
    } else {
        wa = 1 - u;
        wb = u * r.arcScale;  // the sign of the shorter way
    }
    const Quat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                 a.w * wa + b.w * wb};
    return r.arc > 0 ? q : q.normalized();
}

float Tweens::curveAt(uint32_t curve, float t) const {
    const AnimationCurve& c = curves_[curve];
    return c.evaluate(c.startTime() + (c.endTime() - c.startTime()) * t);
}

float Tweens::progress(const Record& r, float t) const {
    if (r.curve != kNone) return curveAt(r.curve, t);
    return evaluateEase(r.ease, t);
}

namespace {

// A tween's writes: the value has nearly always changed, so it is stored without comparing.
[[gnu::always_inline]] inline void putPosition(Object* obj, Vec3 p) {
    if (obj->parent())
        obj->setPosition(p);
    else
        obj->localPosition.overwrite(p);
}

[[gnu::always_inline]] inline void putRotation(Object* obj, Quat q) {
    if (obj->parent())
        obj->setRotation(q);
    else
        obj->localRotation.overwrite(q);
}

}  // namespace

template <class M>
[[gnu::always_inline]] inline void Tweens::writeMotion(Kind kind, Object* obj, const M& r,
                                                       bool atStart, bool atEnd, float u) {
    switch (kind) {
        case Kind::Move:
        case Kind::LocalMove: {
            const Vec3 p = atEnd ? r.to : atStart ? r.from : lerp(r.from, r.to, u);
            if (kind == Kind::Move)
                putPosition(obj, p);
            else
                obj->localPosition.overwrite(p);
            break;
        }
        case Kind::Jump:
        case Kind::LocalJump: {
            Vec3 p = r.to;
            if (atStart)
                p = r.from;
            else if (!atEnd)
                p = lerp(r.from, r.to, u) + Vec3{0, r.power * jumpHump(r.count, u), 0};
            if (kind == Kind::Jump)
                putPosition(obj, p);
            else
                obj->localPosition.overwrite(p);
            break;
        }
        case Kind::PunchPosition:
        case Kind::PunchScale: {
            Vec3 v = r.from;
            if (!atEnd && !atStart) v += punchOffset(r.to, r.count, r.power, u);
            if (kind == Kind::PunchPosition)
                obj->localPosition.overwrite(v);
            else
                obj->localScale.overwrite(v);
            break;
        }
        case Kind::Scale:
            obj->localScale.overwrite(atEnd ? r.to : atStart ? r.from : lerp(r.from, r.to, u));
            break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            Quat q = r.qFrom;
            if (atEnd)
                q = r.qTo;
            else if (!atStart)
                q = arcLerp(r, u);
            if (kind == Kind::Rotate)
                putRotation(obj, q);
            else
                obj->localRotation.overwrite(q);
            break;
        }
        case Kind::Value:
        case Kind::Field:
            break;
    }
}

void Tweens::apply(uint32_t index, Object* obj, float t) {
    Record& r = records_[index];
    const bool atEnd = t >= 1, atStart = t <= 0;
    const float u = atEnd ? 1 : atStart ? 0 : progress(r, t);
    switch (r.kind) {
        case Kind::Value:
            writeValue(r.binding, atEnd ? r.to.x : atStart ? r.from.x : lerp(r.from.x, r.to.x, u));
            break;
        case Kind::Field:
            *r.field = atEnd ? r.to.x : atStart ? r.from.x : lerp(r.from.x, r.to.x, u);
            break;
        case Kind::Rotate:
        case Kind::LocalRotate:
            if (r.rotateMode == RotateMode::FastBeyond360) {
                // Euler angles interpolated as given, so whole turns are kept.
                Quat q = r.qFrom;
                if (!atStart) q = Quat::euler(atEnd ? r.to : lerp(r.from, r.to, u));
                if (r.kind == Kind::Rotate)
                    obj->setRotation(q);
                else
                    obj->localRotation = q;
                break;
            }
            writeMotion(r.kind, obj, r, atStart, atEnd, u);
            break;
        default:
            writeMotion(r.kind, obj, r, atStart, atEnd, u);
            break;
    }
}

void Tweens::finish(uint32_t index, Object* obj) {
    Record& r = records_[index];
    const uint32_t gen = r.generation;
    // An even number of yoyo loops comes back to the start.
    const bool backAtStart = r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0;
    r.finishing = true;
    apply(index, obj, backAtStart ? 0.0f : 1.0f);
    if (!alive(index, gen)) return;  // a value setter ended it
    // The callback leaves the record before it runs, so it may kill this tween or start new
    // ones in the same slot without running twice or being overwritten while it runs.
    TweenCallback done = std::move(r.onComplete);
    release(index);
    if (done) done();
}

void Tweens::kill(uint32_t index, uint32_t generation, bool complete) {
    Record* r = find(index, generation);
    if (!r || (complete && r->finishing)) return;
    bool lost;
    Object* obj = targetOf(*r, lost);
    if (lost || !complete) {
        release(index);
        return;
    }
    if (!r->started) {
        start(index, obj);
        if (!alive(index, generation)) return;
    }
    finish(index, obj);
}

void Tweens::release(uint32_t index) {
    Record& r = records_[index];
    leaveLane(index);
    general_[index] = kSkip;
    r.live = false;
    ++r.generation;
    r.target.reset();
    r.link.reset();
    if (r.curve != kNone) {
        curves_.release(r.curve);
        r.curve = kNone;
    }
    if (r.binding != kNone) {
        releaseBinding(r.binding);
        r.binding = kNone;
    }
    // Last: destroying the callback's captures may run code that makes tweens.
    TweenCallback dropped = std::move(r.onComplete);
    records_.release(index);
}

int Tweens::killAll(Object& target, bool complete) {
    const Ref<Object> ref(&target);
    const uint64_t limit = serial_;
    int killed = 0;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (!r.live || r.serial >= limit || !(r.target == ref || r.link == ref)) continue;
        kill(i, r.generation, complete);
        ++killed;
    }
    return killed;
}

int Tweens::killAll(bool complete) {
    const uint64_t limit = serial_;
    int killed = 0;
    for (uint32_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        if (!r.live || r.serial >= limit) continue;
        kill(i, r.generation, complete);
        ++killed;
    }
    return killed;
}

// ---- Value tweens ----
// The getter and setter run user code that may end their own tween; the binding is kept until
// the call returns.

float Tweens::readValue(uint32_t binding) {
    Binding& b = bindings_[binding];
    ++b.busy;
    const float v = b.get ? b.get() : 0.0f;
    if (--b.busy == 0 && b.releasePending) releaseBinding(binding);
    return v;
}

void Tweens::writeValue(uint32_t binding, float v) {
    Binding& b = bindings_[binding];
    ++b.busy;
    if (b.set) b.set(v);
    if (--b.busy == 0 && b.releasePending) releaseBinding(binding);
}

void Tweens::releaseBinding(uint32_t binding) {
    Binding& b = bindings_[binding];
    if (b.busy > 0) {
        b.releasePending = true;
        return;
    }
    b.releasePending = false;
    Getter g = std::move(b.get);
    Setter s = std::move(b.set);
    bindings_.release(binding);
}

}  // namespace bh
