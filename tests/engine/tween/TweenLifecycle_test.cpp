/*
 * Checks how tweens end: by running out, by a kill with or without completion, or because their
 * target, its parent, a linked object or the scene goes away. The tests share one pattern: start
 * tweens with counting callbacks, run a number of frames, interfere, then run on long enough that
 * a wrongly surviving tween would show itself. Sixty frames make one second here, so a 0.5 s tween
 * completes on frame 30. Many cases interfere from inside a callback or setter, while the tweens
 * are being stepped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "tests/engine/tween/TweenTestUtil.h"

namespace {

using namespace tweentest;
using bh::Object;
using bh::TweenHandle;
using bh::Vec3;

// GoogleTest builds a new fixture for each test, so the world starts without tweens. The world
// must stay the first member, as the others are taken from it.
struct Fixture : ::testing::Test {
    bh::World w;
    Object& a = w.createObject("a");
    Object& b = w.createObject("b");
    bh::Tweens& tweens = w.system<bh::Tweens>();
};

using TweenLifecycle = Fixture;

TEST_F(TweenLifecycle, KillWithoutCompleteStopsWhereItIs) {
    int done = 0;
    TweenHandle h = bh::tween::localMove(a, {1, 0, 0}, 1).onComplete([&] { ++done; });
    frames(w, 30);
    // Halfway through the 60 frames; the later frames must not move the object from here.
    const Vec3 mid = a.localPosition;
    h.kill();
    frames(w, 60);
    EXPECT_EQ(a.localPosition, mid);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifecycle, KillCompleteJumpsToTheEndAndCallsBackOnce) {
    int done = 0;
    TweenHandle h = bh::tween::localMove(a, {1, 0, 0}, 1).onComplete([&] { ++done; });
    frames(w, 10);
    h.kill(true);
    EXPECT_EQ(a.localPosition, Vec3(1, 0, 0));
    EXPECT_EQ(done, 1);
    // The first kill ended the tween, so these two calls act on a handle that no longer has one
    // and must not call back again.
    h.kill(true);
    h.complete();
    frames(w, 120);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenLifecycle, KillCompleteDuringTheDelayStartsThenEnds) {
    a.localScale = {2, 2, 2};
    int done = 0;
    // A punch returns to the value it started from. Killed during the delay, it has to read that
    // value first, or the scale would not come out as 2.
    TweenHandle punch = bh::tween::punchScale(a, {1, 1, 1}, 1).delay(5);
    TweenHandle move = bh::tween::localMove(b, {3, 0, 0}, 1).delay(5).onComplete([&] { ++done; });
    frames(w, 2);
    punch.kill(true);
    move.kill(true);
    EXPECT_EQ(a.localScale, Vec3(2, 2, 2));
    EXPECT_EQ(b.localPosition, Vec3(3, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenLifecycle, CallbackKillingItsOwnTweenRunsOnce) {
    int done = 0;
    // Declared before the tween is made and captured by reference, so that the callback sees the
    // handle assigned below.
    TweenHandle h;
    h = bh::tween::localMove(a, {1, 0, 0}, 0.5f).onComplete([&] {
        ++done;
        h.kill(true);
        h.kill();
    });
    frames(w, 40);
    EXPECT_EQ(done, 1);
    h = bh::tween::localMove(a, {2, 0, 0}, 0.5f).onComplete([&] {
        ++done;
        h.kill(true);
    });
    // The count goes from 1 to 2 and no further: the nested kill must find the tween already
    // ending, or it would call back again without end.
    h.kill(true);  // the callback runs inside kill(true) and kills again
    EXPECT_EQ(done, 2);
}

TEST_F(TweenLifecycle, CallbackMayKillATweenDueInTheSameFrame) {
    int doneA = 0, doneB = 0;
    // Both tweens are due on frame 30, and the one made first is stepped first. Its callback must
    // be able to cancel the other before that one takes its last step.
    TweenHandle second;
    bh::tween::localMove(a, {1, 0, 0}, 0.5f).onComplete([&] {
        ++doneA;
        second.kill();
    });
    second = bh::tween::localMove(b, {1, 0, 0}, 0.5f).onComplete([&] { ++doneB; });
    frames(w, 30);
    EXPECT_EQ(doneA, 1);
    EXPECT_EQ(doneB, 0);
    // The second tween stops one step short, where frame 29 left it.
    EXPECT_NE(b.localPosition, Vec3(1, 0, 0));
}

TEST_F(TweenLifecycle, ChainedTweenStartsFromTheCallbackAndKeepsTime) {
    // The second leg is made in the first leg's callback at 0.5 s and ends at 1.0 s exactly,
    // in the slot the first leg just gave back.
    int legs = 0;
    bh::tween::localMove(a, {1, 0, 0}, 0.5f).onComplete([&] {
        ++legs;
        bh::tween::localMove(a, {2, 0, 0}, 0.5f).ease(bh::Ease::Linear).onComplete([&] { ++legs; });
    });
    frames(w, 30);
    EXPECT_EQ(legs, 1);
    EXPECT_EQ(a.localPosition, Vec3(1, 0, 0));  // the new leg has not moved yet
    // Frame 45 is halfway along the second leg, which runs from 1 to 2, hence 1.5. It must still
    // be unfinished on frame 59 and end on frame 60.
    frames(w, 15);
    EXPECT_NEAR(a.localPosition.x, 1.5f, 1e-4f);
    frames(w, 14);
    EXPECT_EQ(legs, 1);
    frames(w, 1);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(a.localPosition, Vec3(2, 0, 0));
}

TEST_F(TweenLifecycle, StaleHandleDoesNotTouchTheTweenThatReusedItsSlot) {
    // A duration of zero completes on the first tick, which gives the slot back at once.
    TweenHandle old = bh::tween::localMove(a, {1, 0, 0}, 0);
    frames(w, 1);
    EXPECT_FALSE(old.isActive());
    int done = 0;
    TweenHandle fresh = bh::tween::localMove(b, {1, 0, 0}, 0.5f).onComplete([&] { ++done; });
    old.kill(true);
    // If these settings reached the new tween, the 3 s delay or the endless loop would keep it
    // from completing in the 30 frames below.
    old.ease(bh::Ease::InBack).delay(3).loops(-1);
    EXPECT_TRUE(fresh.isActive());
    frames(w, 30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TweenHandle().isActive(), false);
    TweenHandle().kill(true);  // a default handle is harmless
}

TEST_F(TweenLifecycle, DestroyedTargetStopsSilently) {
    int done = 0;
    TweenHandle h = bh::tween::jump(a, {3, 0, 0}, 1, 1, 0.5f).onComplete([&] { ++done; });
    bh::tween::scaleTo(a, 2.0f, 0.5f).onComplete([&] { ++done; });
    frames(w, 10);
    w.destroy(a);
    frames(w, 1);  // destroyed at the end of this frame
    EXPECT_FALSE(h.isActive());
    // The target is gone, so even a completing kill has nothing to jump to the end and must not
    // call back.
    h.kill(true);
    frames(w, 60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenLifecycle, ATargetThatIsGoingStopsAtOnce) {
    // From the request on, not only from the end of the frame: a replaced scene's tweens must
    // not call back into the scene that replaced it in the frame before they go.
    enum class How { Target, Parent, Link, Scene };
    for (How how : {How::Target, How::Parent, How::Link, How::Scene}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Each way gets a world of its own, because the scene or the objects are used up by it.
        bh::World world;
        bh::Scene& level = world.createScene("Level_01", 2);
        Object& parent = world.createObject("parent", nullptr, &level);
        Object& target = world.createObject("target", &parent);
        Object& link = world.createObject("link", nullptr, &level);
        int done = 0;
        bh::tween::localMove(target, {1, 0, 0}, 0.5f).linkTo(link).onComplete([&] { ++done; });
        // With one step left of 30, a tween that stopped only at the end of the frame would still
        // complete in the next tick.
        frames(world, 29);  // the last frame of the tween is next
        const Vec3 before = target.localPosition;
        if (how == How::Target) world.destroy(target);
        if (how == How::Parent) world.destroy(parent);
        if (how == How::Link) world.destroy(link);
        if (how == How::Scene) world.unloadScene(level);
        frames(world, 1);
        EXPECT_EQ(done, 0);
        // Only here does the target outlive the frame; in the other cases the reference no longer
        // refers to an object.
        if (how == How::Link) {
            EXPECT_EQ(target.localPosition, before);
        }
        EXPECT_EQ(world.system<bh::Tweens>().activeCount(), 0u);
    }
}

TEST_F(TweenLifecycle, TargetDestroyedByAnotherCallbackStopsSilently) {
    int done = 0;
    // Fires on frame 15, in the middle of a tick, while the other tween still has 45 frames to go.
    // The 90 frames run would let that one complete if it lived on.
    bh::tween::localMove(b, {1, 0, 0}, 0.25f).onComplete([&] {
        w.unloadScene(w.activeScene(), true);
    });
    bh::tween::localMove(a, {1, 0, 0}, 1).onComplete([&] { ++done; });
    frames(w, 90);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenLifecycle, LinkedValueTweenStopsWithItsObject) {
    float v = 0;
    int sets = 0, done = 0;
    TweenHandle h = bh::tween::to(
                        w, [&] { return v; },
                        [&](float x) {
                            v = x;
                            ++sets;
                        },
                        1, 1)
                        .linkTo(a)
                        .onComplete([&] { ++done; });
    frames(w, 10);
    w.destroy(a);
    frames(w, 1);
    // Counted after the frame in which the object went, so that later calls of the setter stand
    // out.
    const int setsBefore = sets;
    frames(w, 60);
    EXPECT_FALSE(h.isActive());
    EXPECT_EQ(sets, setsBefore);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenLifecycle, ValueSetterMayKillItsOwnTween) {
    float v = 0;
    int done = 0;
    TweenHandle h;
    h = bh::tween::to(
            w, [&] { return v; },
            [&](float x) {
                // Storing before the kill matters. Completing calls the setter again with 1, and
                // if the outer call stored its value afterwards it would overwrite that end value.
                // The nested call kills once more, which must not recurse.
                v = x;
                if (x > 0.5f) h.kill(true);
            },
            1, 1)
            .onComplete([&] { ++done; });
    frames(w, 60);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenLifecycle, KillAllOnAnObject) {
    int doneA = 0, doneB = 0;
    bh::tween::localMove(a, {1, 0, 0}, 1).onComplete([&] { ++doneA; });
    bh::tween::scaleTo(a, 3.0f, 1).onComplete([&] { ++doneA; });
    bh::tween::punchPosition(a, {0, 1, 0}, 1).delay(2).onComplete([&] { ++doneA; });
    bh::tween::localMove(b, {1, 0, 0}, 1).onComplete([&] { ++doneB; });
    float fill = 0;
    bh::tween::to(
        w, [&] { return fill; }, [&](float v) { fill = v; }, 1, 1)
        .linkTo(a);
    frames(w, 10);
    // Counts three transform tweens, one of them still in its delay, and the value tween tied to
    // the object by its link.
    EXPECT_EQ(bh::tween::killAll(a), 4);  // the linked value tween goes too
    EXPECT_EQ(tweens.activeCount(), 1u);
    frames(w, 60);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(bh::tween::killAll(a), 0);
}

TEST_F(TweenLifecycle, KillAllCompletingLeavesTweensItsCallbacksStart) {
    int done = 0;
    bh::tween::localMove(a, {1, 0, 0}, 1).onComplete([&] {
        ++done;
        bh::tween::scaleTo(a, 2.0f, 0.5f);  // e.g. the next step of a sequence
    });
    bh::tween::scaleTo(a, 5.0f, 1).onComplete([&] { ++done; });
    frames(w, 5);
    // Two tweens are completed and counted. The one started by the first callback must be left
    // out, or a sequence would be run through to its end in one call.
    EXPECT_EQ(bh::tween::killAll(a, true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(a.localPosition, Vec3(1, 0, 0));
    EXPECT_EQ(tweens.activeCount(), 1u);
    frames(w, 30);
    // The completed tween put the scale at 5; the surviving one brings it to 2 in its 30 frames.
    EXPECT_EQ(a.localScale, Vec3(2, 2, 2));
}

TEST_F(TweenLifecycle, CallbacksReleaseTheirCapturesWhenTheTweenEnds) {
    auto token = std::make_shared<int>(0);
    bh::tween::localMove(a, {1, 0, 0}, 0.5f).onComplete([token] { ++*token; });
    TweenHandle killed = bh::tween::localMove(b, {1, 0, 0}, 0.5f).onComplete([token] {});
    // One count for the local pointer and one for each stored callback.
    EXPECT_EQ(token.use_count(), 3);
    killed.kill();
    // The capture is released by the kill itself, without waiting for a tick.
    EXPECT_EQ(token.use_count(), 2);
    frames(w, 30);
    EXPECT_EQ(*token, 1);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(TweenLifecycle, ManyTweensReuseTheirSlots) {
    // Waves of tweens that end and are replaced leave the pool at the size of one wave.
    int done = 0;
    for (int wave = 0; wave < 5; ++wave) {
        for (int i = 0; i < 300; ++i)
            bh::tween::localMove(i % 2 ? a : b, {float(i), 0, 0}, 0.1f).onComplete([&] { ++done; });
        // Six frames are the 0.1 s of a wave, so every slot is free again before the next wave
        // starts.
        frames(w, 6);
        EXPECT_EQ(tweens.activeCount(), 0u);
    }
    // 5 waves of 300: each callback ran once, also in slots used before.
    EXPECT_EQ(done, 1500);
}

}  // namespace
