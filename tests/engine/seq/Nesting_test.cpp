// Sequences that start and await other sequences, by value (co_await child()) or by handle.
#include <gtest/gtest.h>

#include "tests/engine/seq/SeqKit.h"

using bhtest::at;
using bhtest::HookProbe;
using bhtest::Journal;
using bhtest::Token;
using Lines = std::vector<std::string>;

namespace {

// Small coroutines append "tag@frame" lines to a shared Journal; the cases start them on a probe,
// tick the world and compare what was written. A started sequence runs inside startSequence up to
// its first wait, so lines at frame 0 appear before any tick. Tokens held in the coroutine frames
// count the live ones, which shows whether stopping one sequence also destroyed those nested in
// it.
constexpr double kNestFrame = 1.0 / 60;

// With frames at 0 the loop never suspends, so both lines carry the same frame; with 2, a child
// started at frame 0 ends in frame 2.
bh::Sequence child(Journal* j, bh::World* w, int frames, int* alive) {
    Token t(alive);
    j->add(at(*w, "child:start"));
    for (int i = 0; i < frames; ++i) co_await bh::nextFrame();
    j->add(at(*w, "child:end"));
}

bh::Sequence parent(Journal* j, bh::World* w, int childFrames, int* alive) {
    Token t(alive);
    j->add(at(*w, "parent:start"));
    // The child runs inside this expression up to its first wait, and the parent resumes in the
    // very frame where the child ends. Stopping the parent takes the awaited child along.
    co_await child(j, w, childFrames, alive);
    j->add(at(*w, "parent:after child"));
    co_await bh::nextFrame();
    j->add(at(*w, "parent:end"));
}

// Writes nothing at its start and has no wait of its own after the parent's, so its end line falls
// in the same frame as parent:end.
bh::Sequence grandparent(Journal* j, bh::World* w, int* alive) {
    Token t(alive);
    co_await parent(j, w, 2, alive);
    j->add(at(*w, "grandparent:end"));
}

// Takes the handle by value, so the coroutine frame keeps its own copy whatever happens to the
// caller's variable.
bh::Sequence awaitsHandle(bh::SeqHandle h, Journal* j, bh::World* w, int* alive) {
    Token t(alive);
    co_await h;
    j->add(at(*w, "waiter:after"));
}

// Holds no Token, so in the cases that use it alive counts the waiters alone.
bh::Sequence framesThenEnd(int frames, Journal* j, bh::World* w) {
    for (int i = 0; i < frames; ++i) co_await bh::nextFrame();
    j->add(at(*w, "target:end"));
}

// Members initialise in order: the journal first because the probes write to it, then the world,
// then the objects made from it. Reverse destruction ends the world while the journal still
// exists.
struct NestRig {
    Journal j;
    bh::World w;
    bh::Object& obj = w.createObject("obj");
    HookProbe* owner = obj.addComponent<HookProbe>(j, "owner");
    HookProbe* other = w.createObject("other").addComponent<HookProbe>(j, "other");
    int alive = 0;
    NestRig() {
        // Silencing the probes' hooks and then clearing what creation wrote leaves only sequence
        // lines, so cases can compare the whole journal.
        owner->only({});
        other->only({});
        j.clear();
    }
};

}  // namespace

TEST(Nesting, AnAwaitedChildRunsAtOnceAndItsParentGoesOnWhenItEnds) {
    NestRig r;
    r.owner->startSequence(parent(&r.j, &r.w, 2, &r.alive));
    EXPECT_EQ(r.j.lines, (Lines{"parent:start@0", "child:start@0"}));
    for (int i = 0; i < 4; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"parent:start@0", "child:start@0", "child:end@2",
                                "parent:after child@2", "parent:end@3"}));
    EXPECT_EQ(r.alive, 0);
    EXPECT_EQ(r.w.system<bh::Sequences>().runningCount(), 0u);
}

TEST(Nesting, AChildThatEndsAtOnceDoesNotCostAFrame) {
    NestRig r;
    r.owner->startSequence(parent(&r.j, &r.w, 0, &r.alive));
    EXPECT_EQ(r.j.lines,
              (Lines{"parent:start@0", "child:start@0", "child:end@0", "parent:after child@0"}));
    r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines.back(), "parent:end@1");
}

TEST(Nesting, ThreeLevelsUnwindInOrder) {
    NestRig r;
    r.owner->startSequence(grandparent(&r.j, &r.w, &r.alive));
    // All three have run to their first wait within startSequence, each with its Token
    // constructed.
    EXPECT_EQ(r.alive, 3);
    for (int i = 0; i < 5; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"parent:start@0", "child:start@0", "child:end@2",
                                "parent:after child@2", "parent:end@3", "grandparent:end@3"}));
    EXPECT_EQ(r.alive, 0);
}

TEST(Nesting, StoppingAParentStopsItsAwaitedChild) {
    for (int how = 0; how < 3; ++how) {
        SCOPED_TRACE(how);
        NestRig r;
        bh::SeqHandle h = r.owner->startSequence(grandparent(&r.j, &r.w, &r.alive));
        // One tick leaves the child halfway through its two frames, so without the stop it would
        // write child:end@2.
        r.w.tick(kNestFrame);
        if (how == 0) r.owner->stopSequence(h);
        if (how == 1) r.obj.setActive(false);
        if (how == 2) r.w.destroy(r.obj);
        for (int i = 0; i < 5; ++i) r.w.tick(kNestFrame);
        EXPECT_EQ(r.j.lines, (Lines{"parent:start@0", "child:start@0"}));
        EXPECT_EQ(r.alive, 0);
        EXPECT_EQ(r.w.system<bh::Sequences>().runningCount(), 0u);
    }
}

TEST(Nesting, AwaitingAHandleWaitsForThatSequence) {
    NestRig r;
    bh::SeqHandle target = r.other->startSequence(framesThenEnd(3, &r.j, &r.w));
    r.owner->startSequence(awaitsHandle(target, &r.j, &r.w, &r.alive));
    for (int i = 0; i < 5; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"target:end@3", "waiter:after@3"}));
    EXPECT_EQ(r.alive, 0);

    // A finished handle, or an empty one, does not wait at all.
    r.j.clear();
    r.owner->startSequence(awaitsHandle(target, &r.j, &r.w, &r.alive));
    r.owner->startSequence(awaitsHandle({}, &r.j, &r.w, &r.alive));
    EXPECT_EQ(r.j.lines, (Lines{"waiter:after@5", "waiter:after@5"}));
}

TEST(Nesting, TwoWaitersOnOneHandleBothGoOn) {
    NestRig r;
    bh::SeqHandle target = r.other->startSequence(framesThenEnd(2, &r.j, &r.w));
    r.owner->startSequence(awaitsHandle(target, &r.j, &r.w, &r.alive));
    r.owner->startSequence(awaitsHandle(target, &r.j, &r.w, &r.alive));
    for (int i = 0; i < 4; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.count("waiter:after@2"), 2u);
    EXPECT_EQ(r.alive, 0);
}

TEST(Nesting, AStoppedTargetLetsItsWaiterGoOn) {
    NestRig r;
    bh::SeqHandle target = r.other->startSequence(framesThenEnd(10, &r.j, &r.w));
    bh::SeqHandle copy = target;
    r.owner->startSequence(awaitsHandle(target, &r.j, &r.w, &r.alive));
    r.w.tick(kNestFrame);
    // A target's own end wakes the waiter in that same frame, but this stop comes between ticks at
    // frame 1, and the waiter goes on in the following tick, frame 2.
    r.other->stopSequence(copy);
    r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"waiter:after@2"}));
    EXPECT_EQ(r.alive, 0);
}

TEST(Nesting, AWaiterStoppedBeforeItsTargetEndsNeverResumes) {
    NestRig r;
    bh::SeqHandle target = r.other->startSequence(framesThenEnd(2, &r.j, &r.w));
    bh::SeqHandle waiter = r.owner->startSequence(awaitsHandle(target, &r.j, &r.w, &r.alive));
    r.w.tick(kNestFrame);
    r.owner->stopSequence(waiter);
    EXPECT_EQ(r.alive, 0);
    // New sequences take the freed record; the target's end must not wake any of them.
    int alive2 = 0;
    // Each pair starts at frame 1 with five frames to go, so these targets would end at frame 6
    // while the ticks below stop at frame 4. A waiter line could therefore only come from the
    // first target's end in frame 2.
    for (int i = 0; i < 4; ++i)
        r.owner->startSequence(awaitsHandle(r.other->startSequence(framesThenEnd(5, &r.j, &r.w)),
                                            &r.j, &r.w, &alive2));
    for (int i = 0; i < 3; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"target:end@2"}));
}

namespace {

// Shared by pointer between the test and every level of the nest. parentHandle is filled only when
// startSequence returns, after the child has already run to its first wait.
struct Family {
    bh::SeqHandle parentHandle;
    HookProbe* owner = nullptr;
    int alive = 0;
    Lines log;
};

enum class ChildDoes { StopParent, StopAll, DeactivateObject, DestroyObject };

// `parentsLocal` lives in the parent's frame: the child may still use it after stopping the
// parent, up to its own next wait.
bh::Sequence rebelChild(Family* f, ChildDoes what, bh::World* w, Lines& parentsLocal) {
    Token t(&f->alive);
    // Gives the test time to store parentHandle; stopping through it any earlier would act on an
    // empty handle.
    co_await bh::nextFrame();
    switch (what) {
        case ChildDoes::StopParent:
            f->owner->stopSequence(f->parentHandle);
            break;
        case ChildDoes::StopAll:
            f->owner->stopAllSequences();
            break;
        case ChildDoes::DeactivateObject:
            f->owner->object().setActive(false);
            break;
        case ChildDoes::DestroyObject:
            w->destroy(f->owner->object());
            break;
    }
    parentsLocal.push_back("still there");
    f->log.push_back("child goes on");
    // The stop asked for above takes effect here: the child is not resumed, and its frame goes
    // with those of its parents.
    co_await bh::nextFrame();
    f->log.push_back("child after");
}

// Builds depth nested parents by recursion and puts the rebel at the bottom: depth 3 gives three
// parents and one child, hence four live tokens. Only the innermost level lends its own list to
// the child.
bh::Sequence rebelParent(Family* f, ChildDoes what, bh::World* w, int depth) {
    Token t(&f->alive);
    Lines mine;
    if (depth > 1)
        co_await rebelParent(f, what, w, depth - 1);
    else
        co_await rebelChild(f, what, w, mine);
    f->log.push_back("parent after");
}

}  // namespace

TEST(Nesting, AChildThatStopsItsParentsOrItsObjectEndsThemAll) {
    for (int depth : {1, 3}) {
        for (ChildDoes what : {ChildDoes::StopParent, ChildDoes::StopAll,
                               ChildDoes::DeactivateObject, ChildDoes::DestroyObject}) {
            if (depth > 1 && what == ChildDoes::StopParent) continue;  // stops the outermost
            SCOPED_TRACE(::testing::Message()
                         << "depth " << depth << " case " << static_cast<int>(what));
            NestRig r;
            Family f;
            f.owner = r.owner;
            f.parentHandle = r.owner->startSequence(rebelParent(&f, what, &r.w, depth));
            EXPECT_EQ(f.alive, depth + 1);
            for (int i = 0; i < 4; ++i) r.w.tick(kNestFrame);
            EXPECT_EQ(f.log, (Lines{"child goes on"}));
            EXPECT_EQ(f.alive, 0) << "every frame is gone";
            EXPECT_EQ(r.w.system<bh::Sequences>().runningCount(), 0u);
        }
    }
}

TEST(Nesting, AChildThatStopsTheOutermostOfThreeEndsThemAll) {
    NestRig r;
    Family f;
    f.owner = r.owner;
    // The handle names the outermost parent, two levels above the child's direct one, so the stop
    // has to reach down through the levels between to the child that is running.
    f.parentHandle = r.owner->startSequence(rebelParent(&f, ChildDoes::StopParent, &r.w, 3));
    for (int i = 0; i < 4; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(f.log, (Lines{"child goes on"}));
    EXPECT_EQ(f.alive, 0);
}

namespace {
// Takes a pointer because its handle exists only after startSequence returns; the first wait gives
// the caller time to store it.
bh::Sequence awaitsItself(bh::SeqHandle* self, Journal* j, bh::World* w) {
    co_await bh::nextFrame();
    co_await *self;
    j->add(at(*w, "self:after"));
}
}  // namespace

TEST(Nesting, AwaitingItsOwnHandleGoesOnInsteadOfHanging) {
    NestRig r;
    bh::SeqHandle self;
    self = r.owner->startSequence(awaitsItself(&self, &r.j, &r.w));
    r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"self:after@1"}));
}

namespace {
bh::Sequence stopsOtherWhileWaiting(bh::SeqHandle* victim, HookProbe* victimOwner, Journal* j,
                                    bh::World* w) {
    co_await bh::nextFrame();
    victimOwner->stopSequence(*victim);
    j->add(at(*w, "stopper:done"));
}
}  // namespace

TEST(Nesting, ASequenceMayStopAnotherThatIsWaitingOnAChild) {
    NestRig r;
    bh::SeqHandle victim = r.owner->startSequence(parent(&r.j, &r.w, 5, &r.alive));
    r.other->startSequence(stopsOtherWhileWaiting(&victim, r.owner, &r.j, &r.w));
    // Unstopped, the child would end at frame 5 and its parent at 6, both within these eight
    // ticks.
    for (int i = 0; i < 8; ++i) r.w.tick(kNestFrame);
    EXPECT_EQ(r.j.lines, (Lines{"parent:start@0", "child:start@0", "stopper:done@1"}));
    EXPECT_EQ(r.alive, 0);
}
