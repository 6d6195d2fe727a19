/*
 * Checks on which frame tweens start, end and call back, by ticking a world a counted number of
 * frames. One table-driven test puts many tween kinds through the same steps, using a shared scene
 * type and a pair of functions per kind: one starts the tween, the other tests for the exact end
 * value. The remaining tests take up delays, speed-based durations, time scale, loops and killing
 * one by one. The usual pattern is to stop one frame before the expected end, require that the
 * callback has not run, tick once more and require that it has. Frame counts are running totals,
 * so changing one shifts the meaning of those after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using namespace tweentest;
using bh::Object;
using bh::Quat;
using bh::TweenHandle;
using bh::Vec3;

// A scene with uneven poses, so that an exact match with the end value is not a by-product of
// zeros and ones. The root has no parent and suits exact checks in world space. The child hangs
// under a moved, rotated and doubled parent and serves the local kinds.
struct TimingScene {
    // The world must stay the first member and the parent must come before the child, since
    // members are initialised in this order and the references below are made from them.
    bh::World w;
    Object& parent = w.createObject("parent");
    Object& root = w.createObject("root");
    Object& child = w.createObject("child", &parent);
    float value = 10;
    TimingScene() {
        parent.localPosition = {1, 2, 3};
        parent.localRotation = Quat::euler({0, 30, 10});
        parent.localScale = {2, 2, 2};
        root.localPosition = {0.1f, 0.2f, 0.3f};
        root.localScale = {1.5f, 1.5f, 1.5f};
        child.localPosition = {-0.4f, 0.7f, 0.2f};
        child.localScale = {0.6f, 0.6f, 0.6f};
    }
};

// One tween kind: make starts it on a scene and returns its handle, atEnd compares with ==,
// without tolerance. Punches come back to where they began, so their atEnd repeats the poses set
// in the scene's constructor and has to change along with them.
struct KindCase {
    const char* name;
    std::function<TweenHandle(TimingScene&, float duration)> make;
    std::function<bool(TimingScene&)> atEnd;
};

const Vec3 kEnd{1.3f, -2.7f, 0.45f};
// The same three angles appear as literals in the euler rotation cases. They must stay equal,
// because the resulting quaternions are compared exactly.
const Quat kEndRotation = Quat::euler({12, 250, -33});

// World-space targets are used on the root and local ones on the child. A world target under the
// transformed parent would go through a conversion and back, and rounding could break the exact
// comparison. That case has its own test with a tolerance. Names starting with "punch" are
// recognised by the test loop, so keep that prefix for kinds that return to their start.
std::vector<KindCase> kindCases() {
    return {
        {"move", [](TimingScene& s, float d) { return bh::tween::move(s.root, kEnd, d); },
         [](TimingScene& s) { return s.root.position() == kEnd; }},
        {"localMove",
         [](TimingScene& s, float d) { return bh::tween::localMove(s.child, kEnd, d); },
         [](TimingScene& s) { return s.child.localPosition == kEnd; }},
        {"jump", [](TimingScene& s, float d) { return bh::tween::jump(s.root, kEnd, 2, 1, d); },
         [](TimingScene& s) { return s.root.position() == kEnd; }},
        {"localJump",
         [](TimingScene& s, float d) { return bh::tween::localJump(s.child, kEnd, 4, 3, d); },
         [](TimingScene& s) { return s.child.localPosition == kEnd; }},
        {"scaleTo", [](TimingScene& s, float d) { return bh::tween::scaleTo(s.child, kEnd, d); },
         [](TimingScene& s) { return s.child.localScale == kEnd; }},
        {"rotate euler",
         [](TimingScene& s, float d) {
             return bh::tween::rotate(s.root, Vec3{12, 250, -33}, d);
         },
         [](TimingScene& s) { return s.root.rotation() == kEndRotation; }},
        {"rotate beyond 360",
         [](TimingScene& s, float d) {
             return bh::tween::rotate(s.root, Vec3{12, 250, -33}, d, bh::RotateMode::FastBeyond360);
         },
         [](TimingScene& s) { return s.root.rotation() == kEndRotation; }},
        {"localRotate quat",
         [](TimingScene& s, float d) { return bh::tween::localRotate(s.child, kEndRotation, d); },
         [](TimingScene& s) { return s.child.localRotation == kEndRotation; }},
        {"punchScale",
         [](TimingScene& s, float d) {
             return bh::tween::punchScale(s.root, {1, 1, 1}, d, 3, 0.5f);
         },
         [](TimingScene& s) { return s.root.localScale == Vec3(1.5f, 1.5f, 1.5f); }},
        {"punchPosition",
         [](TimingScene& s, float d) {
             return bh::tween::punchPosition(s.child, {0, 0.25f, 0}, d);
         },
         [](TimingScene& s) { return s.child.localPosition == Vec3(-0.4f, 0.7f, 0.2f); }},
        {"value",
         [](TimingScene& s, float d) {
             // The getter and setter hold the scene by reference, so the scene has to live as long
             // as its world is ticked.
             return bh::tween::to(
                 s.w, [&s] { return s.value; }, [&s](float v) { s.value = v; }, 20.5f, d);
         },
         [](TimingScene& s) { return s.value == 20.5f; }},
    };
}

// The end value is written exactly, in the frame whose time first reaches the end, and the
// callback runs in that same frame: with 1/60 s frames a 0.5 s tween ends on frame 30; with
// 0.013 s frames (0.5 s is not a whole number of them) on frame 39, without overshooting.
TEST(TweenTiming, EveryKindEndsExactlyOnItsEndValueAtItsEndTime) {
    const struct {
        double dt;
        int lastFrame;
    } clocks[] = {{kFrame, 30}, {0.013, 39}};
    // For the uneven clock, 38 frames give 0.494 s and 39 give 0.507 s, so the end at 0.5 s falls
    // between two frames and the last step has to be cut short.
    for (const auto& clock : clocks)
        for (const KindCase& k : kindCases()) {
            SCOPED_TRACE(std::string(k.name) + " dt " + std::to_string(clock.dt));
            // A new scene per case, since the kinds move the same objects and the punches expect
            // the constructor's poses.
            TimingScene s;
            int done = 0;
            TweenHandle h = k.make(s, 0.5f).onComplete([&] { ++done; });
            frames(s.w, clock.lastFrame - 1, clock.dt);
            EXPECT_TRUE(h.isActive());
            EXPECT_EQ(done, 0);
            // A punch may be back at its starting pose before its time is over, so being there one
            // frame early proves nothing for it.
            if (std::string(k.name).rfind("punch", 0) != 0) {
                EXPECT_FALSE(k.atEnd(s));
            }
            frames(s.w, 1, clock.dt);
            EXPECT_TRUE(k.atEnd(s));
            EXPECT_EQ(done, 1);
            EXPECT_FALSE(h.isActive());
            // Ten more frames show that a finished tween neither moves its target again nor calls
            // back twice.
            frames(s.w, 10, clock.dt);
            EXPECT_TRUE(k.atEnd(s));
            EXPECT_EQ(done, 1);
        }
}

TEST(TweenTiming, WorldMoveUnderATransformedParentReachesTheWorldPoint) {
    TimingScene s;
    // A quarter second is 15 frames. The world position is recomputed through the parent's
    // rotation and scale, hence the comparison within a tolerance.
    bh::tween::move(s.child, kEnd, 0.25f).ease(bh::Ease::InOutSine);
    frames(s.w, 15);
    EXPECT_TRUE(near(s.child.position(), kEnd));
}

// The completion callback runs in the tween phase: after Update, before LateUpdate.
TEST(TweenTiming, CallbackRunsInTheTweenPhaseOfTheLastFrame) {
    // Notes how many completions have happened at the time of each phase. The values are
    // overwritten every frame, so after the run they describe the last one, and -1 would mean that
    // the phase did not run.
    struct Probe : bh::Component {
        int* done = nullptr;
        int seenInUpdate = -1, seenInLate = -1;
        void Update() override { seenInUpdate = *done; }
        void LateUpdate() override { seenInLate = *done; }
    };
    bh::World w;
    Object& o = w.createObject("o");
    int done = 0;
    Probe* p = o.addComponent<Probe>();
    // Has to be set before the first tick, because Update reads through the pointer.
    p->done = &done;
    bh::tween::scaleTo(o, 2.0f, 0.5f).onComplete([&] { ++done; });
    // Frame 30 is the last of the 0.5 s tween: the counter is still 0 in its Update and already 1
    // in its LateUpdate.
    frames(w, 30);
    EXPECT_EQ(p->seenInUpdate, 0);
    EXPECT_EQ(p->seenInLate, 1);
}

TEST(TweenTiming, ZeroDurationEndsInTheFirstTweenPhase) {
    bh::World w;
    Object& o = w.createObject("o");
    int done = 0;
    bh::tween::localMove(o, {1, 2, 3}, 0).onComplete([&] { ++done; });
    EXPECT_EQ(done, 0);  // nothing runs before the frame's tween phase
    frames(w, 1);
    EXPECT_EQ(o.localPosition, Vec3(1, 2, 3));
    EXPECT_EQ(done, 1);
}

// Speed-based: duration = distance / speed, fixed when the tween starts.
TEST(TweenTiming, SpeedBasedTakesDistanceOverSpeed) {
    const struct {
        const char* name;
        // With speedBased() the argument that is normally the duration is taken as units per
        // second.
        std::function<TweenHandle(Object&)> make;
        double seconds;
    } cases[] = {
        {"move 5 m at 2 m/s",
         [](Object& o) {
             // The offset (3, 0, 4) has length 5, and 5 / 2 = 2.5 s.
             return bh::tween::move(o, {3, 0, 4}, 2).speedBased();
         },
         2.5},
        {"rotate 90 deg at 45 deg/s",
         [](Object& o) {
             return bh::tween::rotate(o, Vec3{0, 90, 0}, 45).speedBased();
         },
         2.0},
        {"scale by 2 at 4 /s",
         [](Object& o) {
             // From scale (1, 1, 1) the change is (0, 0, 2), of length 2, and 2 / 4 = 0.5 s.
             return bh::tween::scaleTo(o, Vec3{1, 1, 3}, 4).speedBased();
         },
         0.5},
        {"punch of length 1.5 at 3 /s",
         [](Object& o) {
             return bh::tween::punchScale(o, {0, 1.5f, 0}, 3, 1, 1).speedBased();
         },
         0.5},
        {"jump 6 m at 1.2 m/s",
         [](Object& o) {
             // The distance is the straight 6 m between the ends, so 6 / 1.2 = 5 s. The jump
             // height of 5 does not count.
             return bh::tween::jump(o, {6, 0, 0}, 5, 1, 1.2f).speedBased();
         },
         5.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bh::World w;
        Object& o = w.createObject("o");
        int done = 0;
        TweenHandle h = c.make(o).onComplete([&] { ++done; });
        const int lastFrame = static_cast<int>(std::lround(c.seconds * 60));
        // The distance is measured at the start, so the duration is read after the first tick. The
        // next lastFrame - 2 ticks then lead to one frame before the end.
        frames(w, 1);
        EXPECT_NEAR(h.duration(), c.seconds, 1e-4);
        frames(w, lastFrame - 2);
        EXPECT_EQ(done, 0);
        frames(w, 1);
        EXPECT_EQ(done, 1);
    }
}

TEST(TweenTiming, SpeedBasedDistanceIsMeasuredWhenTheDelayEnds) {
    bh::World w;
    Object& o = w.createObject("o");
    int done = 0;
    bh::tween::move(o, {4, 0, 0}, 2).speedBased().delay(1).onComplete([&] { ++done; });
    // Half of the one-second delay has passed, so the move below comes before the distance is
    // measured.
    frames(w, 30);
    o.localPosition = {2, 0, 0};  // 2 m left when the delay ends: 1 s at 2 m/s
    // Up to frame 119. Measured at creation, the distance of 4 m would take 2 s and the tween
    // would end at 3.0 s, not at 2.0 s.
    frames(w, 89);
    EXPECT_EQ(done, 0);
    frames(w, 1);  // time 2.0
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.position(), Vec3(4, 0, 0));
}

TEST(TweenTiming, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    bh::World w;
    Object& o = w.createObject("o");
    int done = 0;
    TweenHandle h = bh::tween::move(o, {10, 0, 0}, 0.5f).ease(bh::Ease::Linear).delay(0.5f);
    // The callback can be attached through the kept handle after the tween has been set up.
    h.onComplete([&] { ++done; });
    frames(w, 15);
    o.localPosition = {6, 0, 0};  // moved by someone else during the delay
    // Stops at frame 29, one before the delay of 0.5 s ends. Elapsed time must still be 0, as it
    // leaves out the delay.
    frames(w, 14);
    EXPECT_EQ(o.localPosition, Vec3(6, 0, 0));  // untouched while waiting
    EXPECT_EQ(h.elapsed(), 0);
    frames(w, 16);  // time 0.75: halfway from 6 to 10
    EXPECT_NEAR(o.localPosition.x, 8, 1e-4f);
    // Frame 59, one before the end at 1.0 s.
    frames(w, 14);
    EXPECT_EQ(done, 0);
    frames(w, 1);  // time 1.0 = delay + duration
    EXPECT_EQ(done, 1);
    EXPECT_EQ(o.localPosition, Vec3(10, 0, 0));
}

TEST(TweenTiming, ScaledTimeStopsWithTheWorldUnscaledRunsOn) {
    bh::World w;
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    bh::tween::move(a, {1, 0, 0}, 0.5f);
    bh::tween::move(b, {1, 0, 0}, 0.5f).unscaledTime();
    w.time().timeScale = 0;
    // Frozen world time keeps the first object at its start, while 30 real frames are enough for
    // the unscaled tween to finish.
    frames(w, 30);
    EXPECT_EQ(a.position(), Vec3(0, 0, 0));
    EXPECT_EQ(b.position(), Vec3(1, 0, 0));
    w.time().timeScale = 2;
    // At double speed 15 frames count as 0.5 s, the whole duration of the tween that was held.
    frames(w, 15);
    EXPECT_EQ(a.position(), Vec3(1, 0, 0));
}

TEST(TweenTiming, LoopsRestartAndYoyo) {
    bh::World w;
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    int doneA = 0, doneB = 0;
    bh::tween::localMove(a, {1, 0, 0}, 0.5f).ease(bh::Ease::Linear).loops(3).onComplete([&] {
        ++doneA;
    });
    bh::tween::localMove(b, {1, 0, 0}, 0.5f)
        .ease(bh::Ease::Linear)
        .loops(2, bh::LoopType::Yoyo)
        .onComplete([&] { ++doneB; });
    // Halfway through a loop both ways of looping give 0.5, so this point cannot tell them apart.
    // The next one, at 0.9 of the second loop, can: the restart is at 0.9 and the yoyo at 1 - 0.9
    // = 0.1.
    frames(w, 45);  // 0.75 s: halfway through the second loop
    EXPECT_NEAR(a.localPosition.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.localPosition.x, 0.5f, 1e-4f);
    frames(w, 12);  // 0.95 s
    EXPECT_NEAR(a.localPosition.x, 0.9f, 1e-4f);
    EXPECT_NEAR(b.localPosition.x, 0.1f, 1e-4f);
    frames(w, 3);  // 1.0 s: the yoyo is back at its start
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(b.localPosition, Vec3(0, 0, 0));
    EXPECT_EQ(doneA, 0);
    // 90 frames are 1.5 s, the end of the third loop, and a restarting tween rests on its end
    // value.
    frames(w, 30);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(a.localPosition, Vec3(1, 0, 0));
}

TEST(TweenTiming, EndlessLoopEndsOnlyByKill) {
    bh::World w;
    Object& o = w.createObject("o");
    int done = 0;
    TweenHandle h = bh::tween::scaleTo(o, 3.0f, 0.2f).loops(-1, bh::LoopType::Yoyo);
    h.onComplete([&] { ++done; });
    // 600 frames are 10 s, or 50 passes of 0.2 s. After an even number of passes a yoyo is back
    // near its start, so the scale of 3 below comes from kill(true), which also runs the
    // completion callback.
    frames(w, 600);
    EXPECT_TRUE(h.isActive());
    EXPECT_EQ(done, 0);
    h.kill(true);
    EXPECT_EQ(o.localScale, Vec3(3, 3, 3));
    EXPECT_EQ(done, 1);
}

}  // namespace
