// Field tweens (a float written in place) run in a lane of their own; every setting must give
// exactly what the same tween through a getter and a setter gives, frame by frame, callbacks
// included.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using namespace tweentest;
using bh::TweenHandle;

// One setting to compare. The same functions are applied to both tweens, so they may touch only
// the handle they are given.
struct Case {
    const char* name;
    std::function<void(TweenHandle&)> setUp;                 // before the first frame
    std::function<void(TweenHandle&, int frame)> duringRun;  // every frame, before the tick
};

// Both tweens run in one world from 2 to 7.5, so they see the same ticks. The 240 frames are 4 s,
// enough for three loops of 0.9 s (162 frames) to end inside the run, while the endless cases are
// still going when it stops.
TEST(FieldTween, MatchesTheGetterSetterTweenFrameByFrame) {
    const bh::AnimationCurve curve = bh::AnimationCurve::easeInOut(0, 0, 1, 1);
    const Case cases[] = {
        {"out-quad once", [](TweenHandle&) {}, nullptr},
        {"linear, restart loops", [](TweenHandle& h) { h.ease(bh::Ease::Linear).loops(3); },
         nullptr},
        {"yoyo for ever", [](TweenHandle& h) { h.loops(-1, bh::LoopType::Yoyo); }, nullptr},
        {"even yoyo ends at the start",
         [](TweenHandle& h) { h.loops(2, bh::LoopType::Yoyo).ease(bh::Ease::InOutBack); }, nullptr},
        {"delay and unscaled time",
         [](TweenHandle& h) { h.delay(0.3f).unscaledTime().ease(bh::Ease::OutBounce); }, nullptr},
        {"speed based", [](TweenHandle& h) { h.speedBased(); }, nullptr},
        {"a curve", [&](TweenHandle& h) { h.curve(curve); }, nullptr},
        {"ease and loops changed while running", [](TweenHandle&) {},
         [](TweenHandle& h, int f) {
             // Frame 20 is about a third of a second into the 0.9 s tween, so the new ease and
             // loops have to reach a tween that is already moving.
             if (f == 20) h.ease(bh::Ease::InCubic).loops(4, bh::LoopType::Yoyo);
         }},
        {"a curve given while running", [](TweenHandle&) {},
         [&](TweenHandle& h, int f) {
             if (f == 15) h.curve(curve);
             // The ease given at frame 40 has to take over from the curve set at frame 15.
             if (f == 40) h.ease(bh::Ease::OutQuad);
         }},
        {"completed by a kill", [](TweenHandle& h) { h.loops(-1); },
         [](TweenHandle& h, int f) {
             // This tween loops for ever, so the kill is its only way to complete.
             if (f == 33) h.kill(true);
         }},
        {"stopped by a kill", [](TweenHandle&) {},
         [](TweenHandle& h, int f) {
             if (f == 12) h.kill();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bh::World w;
        float viaSetter = 2, inPlace = 2;
        // The callbacks read frame by reference, which is why it is declared out here and the loop
        // below reuses it. A count still at -1 means the tween never completed, and that has to
        // agree between the two as well.
        int setterDone = -1, inPlaceDone = -1, frame = 0;
        TweenHandle a = bh::tween::to(
            w, [&] { return viaSetter; }, [&](float v) { viaSetter = v; }, 7.5f, 0.9f);
        TweenHandle b = bh::tween::to(w, inPlace, 7.5f, 0.9f);
        a.onComplete([&] { setterDone = frame; });
        b.onComplete([&] { inPlaceDone = frame; });
        c.setUp(a);
        c.setUp(b);
        for (frame = 0; frame < 240; ++frame) {
            // An empty std::function throws when called, so cases without a per-frame step pass
            // nullptr and are skipped here.
            if (c.duringRun) {
                c.duringRun(a, frame);
                c.duringRun(b, frame);
            }
            w.tick(kFrame);
            // Compared with plain equality and not within a tolerance: the two paths must do the
            // same arithmetic. An ASSERT leaves the whole test at the first frame that differs.
            ASSERT_EQ(inPlace, viaSetter) << "frame " << frame;
            ASSERT_EQ(b.isActive(), a.isActive()) << "frame " << frame;
        }
        EXPECT_EQ(inPlaceDone, setterDone);
    }
}

TEST(FieldTween, StopsSilentlyWithItsLinkedObjectAndManyShareTheLane) {
    bh::World w;
    bh::Object& owner = w.createObject("owner");
    float values[100] = {};
    int done = 0;
    // Both groups count into the same variable, so the total at the end tells whether one of the
    // hundred called back.
    for (float& v : values) bh::tween::to(w, v, 1, 1).linkTo(owner).onComplete([&] { ++done; });
    float other = 0;
    bh::tween::to(w, other, 1, 0.5f).onComplete([&] { ++done; });
    frames(w, 10);
    const float reached = values[0];
    EXPECT_GT(reached, 0);
    for (float v : values) EXPECT_EQ(v, reached);
    // At 10 of 60 frames all the linked tweens are still under way. The unlinked one needs 30
    // frames and must finish although its hundred neighbours are removed around it.
    w.destroy(owner);
    frames(w, 60);
    for (float v : values) EXPECT_EQ(v, reached);  // stopped where they were
    EXPECT_EQ(other, 1);
    EXPECT_EQ(done, 1);  // only the unlinked one completed
    EXPECT_EQ(w.system<bh::Tweens>().activeCount(), 0u);
}

}  // namespace
