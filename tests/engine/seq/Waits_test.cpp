// When each kind of wait resumes its sequence, relative to the hooks and phases of a frame.
#include <gtest/gtest.h>

#include "tests/engine/seq/SeqKit.h"

using bhtest::at;
using bhtest::Hook;
using bhtest::HookProbe;
using bhtest::Journal;
using Lines = std::vector<std::string>;

namespace {

// Coroutines record when they resume, as journal lines set among the hook and phase lines or as
// frame numbers and times, and the cases compare that record with the expected place. Within one
// tick the checks show the order FixedUpdate, Physics, physics-step waits, Update, frame and
// condition waits, LateUpdate, Render, end-of-frame waits, destruction. This frame length is
// shorter than the 0.02 s physics step, so some ticks run no step at all.
constexpr double kWaitFrame = 1.0 / 60;

bh::Sequence onePhysicsStep(Journal* j) {
    j->add("seq:started");
    co_await bh::nextPhysicsStep();
    j->add("seq:resumed");
}

bh::Sequence oneFrame(Journal* j, bh::World* w) {
    j->add(at(*w, "seq:started"));
    co_await bh::nextFrame();
    j->add(at(*w, "seq:resumed"));
}

bh::Sequence everyStep(int* n) {
    for (;;) {
        co_await bh::nextPhysicsStep();
        ++*n;
    }
}

bh::Sequence everyFrame(std::vector<int64_t>* frames, bh::World* w) {
    for (;;) {
        co_await bh::nextFrame();
        frames->push_back(w->time().frameCount);
    }
}

// Reports on the clock the wait itself uses, unscaled or scaled. Callers preset the outputs to -1,
// so a negative frame means the wait has not ended.
bh::Sequence seconds(double n, bool real, double* resumedAt, int64_t* frame, bh::World* w) {
    if (real)
        co_await bh::waitRealSeconds(n);
    else
        co_await bh::waitSeconds(n);
    *resumedAt = real ? w->time().unscaledTime : w->time().time;
    *frame = w->time().frameCount;
}

// The lambda copies the pointer and reads the flag afresh at each check, so the test may change it
// while the sequence waits.
bh::Sequence until(const bool* flag, Journal* j, bh::World* w) {
    co_await bh::waitUntil([flag] { return *flag; });
    j->add(at(*w, "seq:until"));
}

bh::Sequence endOfFrames(Journal* j, bh::World* w, int n) {
    for (int i = 0; i < n; ++i) {
        co_await bh::endOfFrame();
        j->add(at(*w, "seq:eof"));
    }
}

// The co_return is what makes this a coroutine at all, as the body has no wait.
bh::Sequence straightThrough(Journal* j) {
    j->add("seq:body");
    co_return;
}

// Starts the second sequence while frame waits are being resumed, which is the moment when the
// same pass could wrongly pick up the new one.
bh::Sequence startsAnother(bh::Component* other, Journal* j, bh::World* w) {
    co_await bh::nextFrame();
    j->add(at(*w, "outer"));
    other->startSequence(oneFrame(j, w));
}

}  // namespace

TEST(Waits, NextPhysicsStepResumesInTheNextStepAfterItsTriggers) {
    Journal j;
    bh::World w;
    auto* p = w.createObject("o").addComponent<HookProbe>(j, "p");
    p->only({Hook::FixedUpdate, Hook::Update, Hook::LateUpdate});
    bhtest::journalPhase(w, j, bh::Phase::Physics, "Physics");
    p->on(Hook::Update, [&](HookProbe& self) {
        if (w.time().frameCount == 1) self.startSequence(onePhysicsStep(&j));
    });
    j.clear();
    w.tick(kWaitFrame);  // a sixtieth owes no step yet
    // Two ticks add up to 0.0333 s, enough for one step of 0.02 s, so the step falls in the second
    // frame, ahead of its Update.
    w.tick(kWaitFrame);
    EXPECT_EQ(j.lines, (Lines{"p:Update", "seq:started", "p:LateUpdate", "p:FixedUpdate",
                              "phase:Physics", "seq:resumed", "p:Update", "p:LateUpdate"}));
}

TEST(Waits, APhysicsStepAskedForInFixedUpdateIsThatStep) {
    // Asked from FixedUpdate, the wait ends after the same step's triggers, as a body moved in
    // FixedUpdate is simulated in that step.
    Journal j;
    bh::World w;
    auto* p = w.createObject("o").addComponent<HookProbe>(j, "p");
    p->only({Hook::FixedUpdate});
    bhtest::journalPhase(w, j, bh::Phase::Physics, "Physics");
    p->on(Hook::FixedUpdate, [&](HookProbe& self) {
        // The tick runs FixedUpdate twice; checking the journal keeps the second step from
        // starting another sequence.
        if (!j.count("seq:started")) self.startSequence(onePhysicsStep(&j));
    });
    j.clear();
    w.tick(0.04);  // two steps
    EXPECT_EQ(j.lines, (Lines{"p:FixedUpdate", "seq:started", "phase:Physics", "seq:resumed",
                              "p:FixedUpdate", "phase:Physics"}));
}

TEST(Waits, ALoopOnPhysicsStepsRunsOncePerStep) {
    Journal j;
    bh::World w;
    auto* o = w.createObject("o").addComponent<HookProbe>(j, "o");
    int steps = 0;
    o->startSequence(everyStep(&steps));
    for (int i = 0; i < 600; ++i) w.tick(kWaitFrame);
    // 600 ticks of 1/60 s are 10 s, and 10 / 0.02 gives 500 steps.
    EXPECT_EQ(steps, 500);
}

TEST(Waits, NextFrameResumesInTheNextFrameAfterUpdate) {
    // Wherever it was started in frame 1, it resumes in frame 2 between Update and LateUpdate.
    for (Hook from : {Hook::Start, Hook::FixedUpdate, Hook::Update, Hook::LateUpdate}) {
        SCOPED_TRACE(bhtest::hookName(from));
        Journal j;
        bh::World w;
        auto* p = w.createObject("o").addComponent<HookProbe>(j, "p");
        // Limits what is journalled, not what runs: the callback set below still fires for Start
        // and FixedUpdate.
        p->only({Hook::Update, Hook::LateUpdate});
        p->on(from, [&](HookProbe& self) {
            if (w.time().frameCount == 1 && !j.count("seq:started@1"))
                self.startSequence(oneFrame(&j, &w));
        });
        // A tick of 0.02 s owes exactly one step, so FixedUpdate does run in frame 1; with 1/60 s
        // it would not, and that case would start nothing.
        w.tick(0.02);
        // Frame 1 differs with the hook used, so its lines are dropped and one expectation serves
        // all four.
        j.clear();
        w.tick(0.02);
        w.tick(0.02);
        EXPECT_EQ(j.lines,
                  (Lines{"p:Update", "seq:resumed@2", "p:LateUpdate", "p:Update", "p:LateUpdate"}));
    }
}

TEST(Waits, ALoopOnNextFrameRunsOncePerFrame) {
    Journal j;
    bh::World w;
    auto* o = w.createObject("o").addComponent<HookProbe>(j, "o");
    std::vector<int64_t> frames;
    o->startSequence(everyFrame(&frames, &w));
    for (int i = 0; i < 5; ++i) w.tick(kWaitFrame);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2, 3, 4, 5}))
        << "started outside a frame, it resumes in the first one";
}

TEST(Waits, WaitSecondsResumesAtTheFirstFrameWhoseTimeHasReachedTheEnd) {
    const double waits[] = {0, 0.01, 0.05, 0.1, 0.5, 1, 2.5};
    const double frames[] = {1.0 / 60, 0.02, 1.0 / 30, 0.1};
    for (double dt : frames) {
        for (double n : waits) {
            SCOPED_TRACE(::testing::Message() << "dt " << dt << " wait " << n);
            Journal j;
            bh::World w;
            auto* o = w.createObject("o").addComponent<HookProbe>(j, "o");
            double resumedAt = -1;
            int64_t resumedFrame = -1;
            // Moves the clock off zero, so that the end is checked as start plus n and not as n
            // alone.
            w.tick(dt);
            const double start = w.time().time;
            const int64_t startFrame = w.time().frameCount;
            o->startSequence(seconds(n, false, &resumedAt, &resumedFrame, &w));
            for (int i = 0; i < 400 && resumedFrame < 0; ++i) w.tick(dt);
            ASSERT_GT(resumedFrame, startFrame) << "never in the frame it was asked in";
            EXPECT_GE(resumedAt, start + n - 1e-6);
            // With dt 0.02 and a wait of 0.05 asked for at 0.02, the end is 0.07: the resume comes
            // at 0.08, and the frame before, at 0.06, was too early. The bound is skipped for the
            // very next frame, because a wait of 0 is due at start itself yet may not resume in
            // that frame.
            if (resumedFrame > startFrame + 1) {
                EXPECT_LT(resumedAt - dt, start + n - 1e-6) << "not a frame later than due";
            }
        }
    }
}

TEST(Waits, RealSecondsIgnoreTheTimeScale) {
    struct Case {
        float scale;
        bool real;
        int64_t frame;  // the frame of resumption, from a wait of 1 s asked for at frame 0
    };
    // A scaled second takes 60 / scale frames, so 240 at 0.25 and 30 at 2, while a real second
    // takes 60 at any scale. The loop's limit of 300 ticks leaves room for the longest.
    const Case cases[] = {{0.25f, true, 60}, {0.25f, false, 240}, {0, true, 60},
                          {2, true, 60},     {2, false, 30},      {1, false, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << (c.real ? " real" : ""));
        Journal j;
        bh::World w;
        auto* o = w.createObject("o").addComponent<HookProbe>(j, "o");
        w.time().timeScale = c.scale;
        double resumedAt = -1;
        int64_t frame = -1;
        o->startSequence(seconds(1, c.real, &resumedAt, &frame, &w));
        for (int i = 0; i < 300 && frame < 0; ++i) w.tick(kWaitFrame);
        EXPECT_EQ(frame, c.frame);
    }
    Journal j;
    bh::World w;
    auto* o = w.createObject("o").addComponent<HookProbe>(j, "o");
    w.time().timeScale = 0;
    double resumedAt = -1;
    int64_t frame = -1;
    o->startSequence(seconds(0.5, false, &resumedAt, &frame, &w));
    // Five real seconds pass, ten times the wait, without the scaled clock moving.
    for (int i = 0; i < 300; ++i) w.tick(kWaitFrame);
    EXPECT_EQ(frame, -1) << "scaled time stands still";
}

TEST(Waits, WaitUntilResumesInTheFirstLaterFrameWhoseConditionHolds) {
    Journal j;
    bh::World w;
    auto* p = w.createObject("o").addComponent<HookProbe>(j, "p");
    p->only({Hook::Update, Hook::LateUpdate});
    bool flag = false;
    // True only from the Update of frame 3 to that of frame 4, since each Update rewrites the
    // flag; a check missed in frame 3 would not succeed later.
    p->on(Hook::Update, [&](HookProbe&) { flag = w.time().frameCount == 3; });
    w.tick(kWaitFrame);
    p->startSequence(until(&flag, &j, &w));
    j.clear();
    for (int i = 0; i < 5; ++i) w.tick(kWaitFrame);
    // The journal was cleared after frame 1, so frame 2 fills places 0 and 1, the Update of frame
    // 3 is at 2 and the resume at 3.
    EXPECT_EQ(j.count("seq:until@3"), 1u);
    EXPECT_EQ(j.indexOf("seq:until@3"), j.indexOf("p:Update") + 3)
        << "checked after Update of frame 3";

    // Already true when asked: still the next frame, not at once.
    j.clear();
    flag = true;
    // Without removing the callback, the next Update would set flag back to false before the
    // check.
    p->on(Hook::Update, nullptr);
    p->startSequence(until(&flag, &j, &w));
    EXPECT_TRUE(j.lines.empty());
    w.tick(kWaitFrame);
    EXPECT_EQ(j.count(at(w, "seq:until")), 1u);
}

TEST(Waits, EndOfFrameResumesAfterLateUpdateAndRenderBeforeDestruction) {
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    auto* p = o.addComponent<HookProbe>(j, "p");
    p->only({Hook::Update, Hook::LateUpdate, Hook::OnDestroy});
    bhtest::journalPhase(w, j, bh::Phase::Render, "Render");
    p->on(Hook::Update, [&](HookProbe& self) {
        if (w.time().frameCount == 1) self.startSequence(endOfFrames(&j, &w, 3));
        // Destruction is asked for in Update, but OnDestroy comes only after Render; the third
        // end-of-frame wait falls between them and is not resumed.
        if (w.time().frameCount == 3) w.destroy(self.object());
    });
    j.clear();
    w.tick(kWaitFrame);
    w.tick(kWaitFrame);
    w.tick(kWaitFrame);
    EXPECT_EQ(j.lines, (Lines{"p:Update", "p:LateUpdate", "phase:Render", "seq:eof@1", "p:Update",
                              "p:LateUpdate", "phase:Render", "seq:eof@2", "p:Update",
                              "p:LateUpdate", "phase:Render", "p:OnDestroy"}))
        << "once per frame; a dying owner's sequence does not resume";
}

TEST(Waits, ASequenceRunsAtOnceUpToItsFirstWait) {
    Journal j;
    bh::World w;
    auto* o = w.createObject("o").addComponent<HookProbe>(j, "o");
    j.clear();
    bh::SeqHandle h = o->startSequence(straightThrough(&j));
    EXPECT_EQ(j.lines, (Lines{"seq:body"}));
    EXPECT_FALSE(h.isRunning()) << "it ended at once";
    h = o->startSequence(oneFrame(&j, &w));
    EXPECT_EQ(j.lines.back(), "seq:started@0");
    EXPECT_TRUE(h.isRunning());
    w.tick(kWaitFrame);
    // Nobody cleared this handle; it tests false because its sequence has ended.
    EXPECT_FALSE(h);
    EXPECT_EQ(w.system<bh::Sequences>().runningCount(), 0u);
}

TEST(Waits, ASequenceStartedDuringAPassWaitsForTheNextOne) {
    Journal j;
    bh::World w;
    auto* a = w.createObject("a").addComponent<HookProbe>(j, "a");
    auto* b = w.createObject("b").addComponent<HookProbe>(j, "b");
    // Free some records after the starter's own, so that the new sequence reuses a slot that
    // the running pass has not reached yet.
    a->startSequence(startsAnother(b, &j, &w));
    std::vector<bh::SeqHandle> fillers;
    for (int i = 0; i < 8; ++i) fillers.push_back(b->startSequence(oneFrame(&j, &w)));
    for (int i = 0; i < 4; ++i) b->stopSequence(fillers[i]);
    j.clear();
    w.tick(kWaitFrame);
    w.tick(kWaitFrame);
    w.tick(kWaitFrame);
    EXPECT_EQ(j.count("outer@1"), 1u);
    EXPECT_EQ(j.count("seq:started@1"), 1u);
    // If the pass also reached the new sequence in its reused slot, this count would be 5 and the
    // next one 0.
    EXPECT_EQ(j.count("seq:resumed@1"), 4u) << "the fillers";
    EXPECT_EQ(j.count("seq:resumed@2"), 1u) << "the new one, a frame later";
}
