#pragma once
// The world's tween system: moves, jumps, punches, scales, rotations and value tweens, advanced
// once per frame in Phase::Tween. Made on first use through world.system<Tweens>(); the free
// functions in engine/tween/Tween.h are the usual way in.
//
// Timing. A tween is born at the world time of the frame that makes it and starts (reads its
// start value, fixes a speed-based duration) in the first tween phase at or after birth + delay.
// Its end time is birth + delay + duration; the tween phase of the first frame whose time has
// reached it writes the exact end value and runs the completion callback. A tween made during
// the tween phase (by a callback) is first advanced in the next frame.
//
// Memory. Records live in a paged pool and are reused; callbacks are small-buffer functors and
// curves are copied into pooled curves, so a steady state allocates nothing per frame.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PagedPool.h"
#include "engine/tween/SmallFunction.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace bh {

class Tweens : public WorldSystem {
  public:
    using Getter = SmallFunction<float()>;
    using Setter = SmallFunction<void(float)>;

    explicit Tweens(World& world);
    ~Tweens() override;
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    /// World position to `end` (metres).
    TweenHandle move(Object& target, Vec3 end, float duration);
    /// Local position to `end`, in the parent's space.
    TweenHandle localMove(Object& target, Vec3 end, float duration);
    /// World position to `end` along `numJumps` hops (at least one) that each rise `jumpPower`
    /// metres above the straight line from start to end.
    TweenHandle jump(Object& target, Vec3 end, float jumpPower, int numJumps, float duration);
    TweenHandle localJump(Object& target, Vec3 end, float jumpPower, int numJumps, float duration);
    /// Shakes the local position by up to `punch` (a world-space direction and length) and back:
    /// `vibrato` oscillations (at least one), each swinging back past the start by `elasticity`
    /// (0..1) of its reach, shrinking towards the end. Ends on the start position.
    TweenHandle punchPosition(Object& target, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1);
    /// The same on the local scale; ends on the start scale.
    TweenHandle punchScale(Object& target, Vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1);
    /// Local scale to `end`.
    TweenHandle scaleTo(Object& target, Vec3 end, float duration);
    TweenHandle scaleTo(Object& target, float end, float duration) {
        return scaleTo(target, Vec3{end, end, end}, duration);
    }
    /// World rotation to the Euler angles `endDegrees`, or to `end`.
    TweenHandle rotate(Object& target, Vec3 endDegrees, float duration,
                       RotateMode mode = RotateMode::Fast);
    TweenHandle rotate(Object& target, Quat end, float duration);
    /// Local rotation, in the parent's space.
    TweenHandle localRotate(Object& target, Vec3 endDegrees, float duration,
                            RotateMode mode = RotateMode::Fast);
    TweenHandle localRotate(Object& target, Quat end, float duration);
    /// A float from `getter()` (read when the tween starts) to `end`, written through `setter`
    /// every frame. Use linkTo() to stop it with an object.
    template <class G, class S>
    TweenHandle to(G&& getter, S&& setter, float end, float duration) {
        return makeValue(Getter(std::forward<G>(getter)), Setter(std::forward<S>(setter)), end,
                         duration);
    }
    /// A float field from its value when the tween starts to `end`, written in place every
    /// frame with no call through a getter or setter (the fast way for many tweens). The field
    /// must outlive the tween: tie it to its owner with linkTo(), or kill it first.
    TweenHandle to(float& field, float end, float duration);

    /// Kills every tween on `target`, and every tween linked to it (see TweenHandle::kill);
    /// returns how many. Tweens that completion callbacks start meanwhile are left running.
    int killAll(Object& target, bool complete = false);
    /// Kills every tween of the world.
    int killAll(bool complete = false);
    /// Tweens running or waiting out their delay (including ones whose target is gone and that
    /// the next pass will drop).
    uint32_t activeCount() const { return records_.used(); }

    /// One tween pass at the world's current time; the world's Phase::Tween hook calls it.
    void advance();
    /// Off: every tween is stepped through its record, as before the run lanes (for tests and
    /// benchmarks that compare the two; the values are the same). Applies from the next start.
    void setLanes(bool on) { lanes_ = on; }

  private:
    friend class TweenHandle;
    enum class Kind : uint8_t {
        Move,
        LocalMove,
        Jump,
        LocalJump,
        PunchPosition,
        PunchScale,
        Scale,
        Rotate,
        LocalRotate,
        Value,
        Field
    };
    static constexpr uint32_t kNone = UINT32_MAX;

    // Fields read by every pass come first, so a pass touches about two cache lines per tween.
    struct Record {
        bool live = false;
        bool started = false;
        bool unscaled = false;
        bool finishing = false;  // writing its end value; a kill(true) now would recurse
        Kind kind = Kind::Move;
        Ease ease = Ease::OutQuad;
        RotateMode rotateMode = RotateMode::Fast;
        LoopType loopType = LoopType::Restart;
        uint32_t generation = 1;
        int32_t loops = 1;   // -1: forever
        int32_t count = 1;   // jumps or vibrato
        float power = 0;     // jump height or elasticity
        float duration = 0;  // seconds per loop; the speed until a speed-based tween starts
        uint32_t curve = kNone;
        Ref<Object> target;      // the animated object (null for value tweens)
        uint64_t firstPass = 0;  // the first pass allowed to advance it
        double startTime = 0;    // birth + delay once started
        double perSecond = 0;    // 1 / duration, loops per second
        Vec3 from, to;           // positions, scales, Euler angles, punch, value in x
        Quat qFrom, qTo;
        float arc = 0;       // angle between qFrom and qTo in radians (0: close enough to lerp)
        float arcScale = 0;  // 1 / sin(arc), negative when qTo is the long way round
        // Set-up and bookkeeping.
        Ref<Object> link;  // an object whose destruction also stops the tween
        bool speedBased = false;
        float delay = 0;
        uint32_t binding = kNone;
        uint64_t serial = 0;     // creation order
        double birth = 0;        // clock (scaled or unscaled world time) when made
        float* field = nullptr;  // a field tween's float
        uint32_t lane = kNone;   // its place in fieldLane_ once running there
        TweenCallback onComplete;
    };
    // A running field tween, as the per-frame loop reads it: everything in 48 bytes, no call
    // per tween but the ease (inlined for the usual ones). Completion and lost links are noted
    // in the loop and handled after it, through the record.
    struct FieldRun {
        float* field;
        float from, to;
        double start;      // clock at the start
        double perSecond;  // loops per second
        double end;        // clock at which it completes; +inf when it loops for ever
        uint32_t slot;
        Ease ease;
        bool yoyo;
        bool unscaled;
        bool linked;
    };
    // A running transform tween (moves, jumps, punches, scales, shortest-way rotations), as the
    // pass reads it, kept at its record's slot so that the pass still goes in slot order. No
    // call per tween but the write to the object (and a curve's evaluation); a completion, or
    // a check for lost objects after one was destroyed, goes through the record.
    struct XformRun {
        Object* obj;
        double start;      // clock at the start
        double perSecond;  // loops per second
        double total;      // seconds of all its loops; +inf when it loops for ever
        Vec3 from, to;
        Quat qFrom, qTo;
        float power, arc, arcScale;
        int32_t count;
        uint32_t curve;
        Kind kind;
        Ease ease;
        bool yoyo;
        bool unscaled;
    };
    struct Binding {
        Getter get;
        Setter set;
        int busy = 0;  // calls in progress; a release waits for them
        bool releasePending = false;
    };

    TweenHandle make(Kind kind, Object* target, float duration);
    TweenHandle makeValue(Getter getter, Setter setter, float end, float duration);
    Record* find(uint32_t index, uint32_t generation);
    const Record* find(uint32_t index, uint32_t generation) const;
    bool alive(uint32_t index, uint32_t generation) const {
        return find(index, generation) != nullptr;
    }
    double clock(bool unscaled) const;
    /// The animated object; `lost` when the target or the linked object is gone.
    static Object* targetOf(const Record& r, bool& lost);

    void step(uint32_t index, double scaledNow, double unscaledNow);
    void start(uint32_t index, Object* obj);
    /// Writes the value at loop time `t` in [0, 1]; the ends are written exactly.
    void apply(uint32_t index, Object* obj, float t);
    void finish(uint32_t index, Object* obj);
    void kill(uint32_t index, uint32_t generation, bool complete);
    void release(uint32_t index);
    float progress(const Record& r, float t) const;
    /// The shortest-way rotation from qFrom to qTo at progress u (u may leave [0, 1]).
    template <class M>
    static Quat arcLerp(const M& m, float u);
    /// Writes a transform tween's value (all kinds but the FastBeyond360 rotations) at eased
    /// progress `u`, or its exact start or end; from a record or a run alike.
    template <class M>
    static void writeMotion(Kind kind, Object* obj, const M& m, bool atStart, bool atEnd, float u);
    float curveAt(uint32_t curve, float t) const;
    float readValue(uint32_t binding);
    void writeValue(uint32_t binding, float v);
    void releaseBinding(uint32_t binding);
    /// Moves a started field tween into the lane, or refreshes its lane entry after a change of
    /// settings; a curve takes it back to the general pass.
    void syncLane(uint32_t index);
    void leaveLane(uint32_t index);
    void advanceLane(double scaledNow, double unscaledNow);
    void syncRun(uint32_t index);
    void advanceRun(uint32_t index, double scaledNow, double unscaledNow);

    World& world_;
    PagedPool<Record> records_;
    PagedPool<Binding> bindings_;
    PagedPool<AnimationCurve, 4> curves_;
    // Per slot: how the pass steps it (kSkip: not at all, dead or in the field lane; kGeneral:
    // through its record; kRun: from runs_). Read instead of the record, so the pass touches no
    // record of a tween in a lane.
    static constexpr uint8_t kSkip = 0, kGeneral = 1, kRun = 2;
    std::vector<uint8_t> general_;
    std::vector<XformRun> runs_;  // by slot; good where general_ says kRun
    // world.destroyRequests() when the runs were last all checked for lost objects.
    uint64_t checkedRequests_ = 0;
    bool lanes_ = true;
    std::vector<FieldRun> fieldLane_;
    // Slots (and generations) that the lane loop found ended or lost, handled after it.
    std::vector<std::pair<uint32_t, uint32_t>> laneDone_, laneLost_;
    uint64_t pass_ = 0;
    uint64_t serial_ = 0;
};

}  // namespace bh
