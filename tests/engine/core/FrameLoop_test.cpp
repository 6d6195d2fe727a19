// The frame loop: fixed physics steps against variable frames, the clock's fields, time scale.
#include <gtest/gtest.h>

#include "tests/engine/core/Probe.h"

using bhtest::Hook;
using bhtest::HookProbe;
using bhtest::Journal;

namespace {
// Drives a world with frames of chosen length and checks how many physics steps each frame runs,
// what the clock reports and in which order phase hooks run. A component counts steps: FixedUpdate
// adds to the last entry of its list and LateUpdate closes that entry, so the count relies on a
// frame's physics steps coming before its LateUpdate.
constexpr double kLoopFrame = 1.0 / 60;

/// Counts physics steps per frame.
struct StepCounter : bh::Component {
    std::vector<int> perFrame{0};
    void FixedUpdate() override { ++perFrame.back(); }
    void LateUpdate() override { perFrame.push_back(0); }
};
}  // namespace

TEST(FrameLoop, SixtyHertzFramesRunFivePhysicsStepsPerSix) {
    bh::World w;
    auto* counter = w.createObject("o").addComponent<StepCounter>();
    const int frames = 6000;
    for (int i = 0; i < frames; ++i) w.tick(kLoopFrame);
    // The last entry belongs to a frame that has not run yet: after n ticks the list holds n + 1
    // entries.
    std::vector<int> steps(counter->perFrame.begin(), counter->perFrame.end() - 1);
    ASSERT_EQ(steps.size(), size_t(frames));
    // Every window of six frames holds exactly five steps, one frame of each six having none.
    for (int i = 0; i + 6 <= frames; i += 6) {
        int sum = 0, empty = 0;
        for (int k = i; k < i + 6; ++k) {
            sum += steps[k];
            empty += steps[k] == 0;
            ASSERT_LE(steps[k], 1);
        }
        // Six frames last 0.1 s, which is five steps of 0.02 s; the sixth frame lands right on a
        // step boundary, so rounding must not push that step into the next window.
        ASSERT_EQ(sum, 5) << "frames " << i << ".." << i + 5;
        ASSERT_EQ(empty, 1);
    }
    EXPECT_EQ(steps[0], 0) << "the first frame owes less than one step";
    EXPECT_NEAR(w.time().time, frames * kLoopFrame, 1e-6);
    EXPECT_NEAR(w.time().fixedTime, frames * kLoopFrame, 1e-4);
}

TEST(FrameLoop, TimeFieldsInsideAndOutsideThePhysicsStep) {
    Journal j;
    bh::World w;
    auto* p = w.createObject("o").addComponent<HookProbe>(j, "p");
    // The start values differ from the expected ones, so a hook that never ran fails the test.
    float fixedDelta = -1, frameDelta = -1;
    bool inStepDuringFixed = false, inStepDuringUpdate = true;
    p->on(Hook::FixedUpdate, [&](HookProbe&) {
        fixedDelta = w.time().deltaTime;
        inStepDuringFixed = w.time().inFixedStep;
    });
    p->on(Hook::Update, [&](HookProbe&) {
        frameDelta = w.time().deltaTime;
        inStepDuringUpdate = w.time().inFixedStep;
    });
    w.tick(kLoopFrame);
    // The first frame has gathered 0.0167 s and runs no step; the second brings it to 0.0333 s and
    // runs one, which is where fixedTime gets its 0.02.
    w.tick(kLoopFrame);
    EXPECT_FLOAT_EQ(fixedDelta, 0.02f);
    EXPECT_TRUE(inStepDuringFixed);
    EXPECT_FLOAT_EQ(frameDelta, float(kLoopFrame));
    EXPECT_FALSE(inStepDuringUpdate);
    EXPECT_EQ(w.time().frameCount, 2);
    EXPECT_NEAR(w.time().time, 2 * kLoopFrame, 1e-9);
    EXPECT_NEAR(w.time().unscaledTime, 2 * kLoopFrame, 1e-9);
    EXPECT_NEAR(w.time().realtimeSinceStartup, 2 * kLoopFrame, 1e-9);
    EXPECT_NEAR(w.time().fixedTime, 0.02, 1e-6);
}

TEST(FrameLoop, TimeScaleSlowsScaledTimeAndPhysicsOnly) {
    struct Case {
        float scale;
        int expectedSteps;  // over 60 frames of 1/60 s
    };
    // Sixty frames make one unscaled second, so scale 0.5 gives 0.5 s of scaled time and 0.5 /
    // 0.02 = 25 steps.
    for (Case c : {Case{1, 50}, Case{0.5f, 25}, Case{2, 100}, Case{0, 0}}) {
        SCOPED_TRACE(c.scale);
        bh::World w;
        auto* counter = w.createObject("o").addComponent<StepCounter>();
        w.time().timeScale = c.scale;
        for (int i = 0; i < 60; ++i) w.tick(kLoopFrame);
        int steps = 0;
        for (int s : counter->perFrame) steps += s;
        EXPECT_EQ(steps, c.expectedSteps);
        EXPECT_NEAR(w.time().time, c.scale * 1.0, 1e-6);
        EXPECT_NEAR(w.time().unscaledTime, 1.0, 1e-6);
        EXPECT_FLOAT_EQ(w.time().deltaTime, float(c.scale * kLoopFrame));
        EXPECT_FLOAT_EQ(w.time().unscaledDeltaTime, float(kLoopFrame));
        EXPECT_EQ(w.time().frameCount, 60);
    }
}

TEST(FrameLoop, ALongFrameRunsAtMostTheStepLimit) {
    bh::World w;
    auto* counter = w.createObject("o").addComponent<StepCounter>();
    w.tick(1.0);  // owes 50 steps
    EXPECT_EQ(counter->perFrame[0], w.time().maxStepsPerFrame);
    // Exactly one step's worth: a backlog left from the long frame would show here as extra steps.
    w.tick(0.02);
    EXPECT_EQ(counter->perFrame[1], 1) << "the rest was dropped, not carried";
}

TEST(FrameLoop, RunAdvancesByFramesEvenWhenTimeIsFrozen) {
    bh::World w;
    w.run(1.0);
    EXPECT_EQ(w.time().frameCount, 60);
    EXPECT_NEAR(w.time().time, 1.0, 1e-6);
    w.time().timeScale = 0;  // a paused game
    // Half a second is 30 more frames, 60 + 30 = 90, counted in unscaled time; counting scaled
    // time would never get there at scale 0.
    w.run(0.5);
    EXPECT_EQ(w.time().frameCount, 90);
    EXPECT_NEAR(w.time().time, 1.0, 1e-6);
    w.time().timeScale = 1;
    w.run(0.1, 0.02);
    EXPECT_EQ(w.time().frameCount, 95);
}

TEST(FrameLoop, HooksOfAPhaseRunByOrderAndMayBeAddedWhileRunning) {
    bh::World w;
    std::vector<std::string> log;
    w.addHook(bh::Phase::Frame, 10, [&] { log.push_back("late"); });
    w.addHook(bh::Phase::Frame, -5, [&] { log.push_back("early"); });
    bool added = false;
    w.addHook(bh::Phase::Frame, 0, [&] {
        log.push_back("middle");
        if (added) return;
        added = true;
        // Enough new hooks to move any storage, on both sides of the running one.
        for (int i = 0; i < 32; ++i) {
            w.addHook(bh::Phase::Frame, -100, [&] { log.push_back("new-early"); });
            w.addHook(bh::Phase::Frame, 100, [&] { log.push_back("new-late"); });
        }
    });
    w.tick(kLoopFrame);
    // At least three, because hooks added during a phase may or may not run in that same frame;
    // those at 100 would come after "late".
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "early");
    EXPECT_EQ(log[1], "middle");
    EXPECT_EQ(std::count(log.begin(), log.end(), "middle"), 1) << "each hook once per phase";
    EXPECT_EQ(log[2], "late");
    log.clear();
    w.tick(kLoopFrame);
    // Three old hooks plus 32 pairs; the added flag keeps the second frame from adding more.
    EXPECT_EQ(log.size(), 3u + 64u);
    EXPECT_EQ(log.front(), "new-early");
    EXPECT_EQ(log.back(), "new-late");
}
