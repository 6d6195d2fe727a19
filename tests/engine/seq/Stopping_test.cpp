// How sequences end early: by handle, by their component, by deactivation or destruction of their
// owner, or by their own hand. A stopped sequence never resumes and its locals are destroyed.
#include <gtest/gtest.h>

#include "tests/engine/seq/SeqKit.h"

using bhtest::at;
using bhtest::Hook;
using bhtest::HookProbe;
using bhtest::Journal;
using bhtest::Token;
using Lines = std::vector<std::string>;

namespace {

// The cases start coroutines that loop on some wait, let them run a few frames, stop them and keep
// ticking to see that they stay stopped. Two counters carry the evidence: resumes must stand still
// after the stop, and alive, driven by a Token in the coroutine frame, must fall to zero when that
// frame is destroyed. A sequence that stops itself differs, as it still runs to its next wait
// before its frame goes.
constexpr double kStopFrame = 1.0 / 60;

enum class Wait { Frame, Seconds, RealSeconds, PhysicsStep, EndOfFrame, Until, Child, Handle };

// Has no end of its own, so it runs until stopped and can serve as a target or a bystander; it
// holds no Token and leaves the counts alone.
bh::Sequence forever() {
    for (;;) co_await bh::nextFrame();
}

// Never returns to its awaiter and counts into the same resumes as looping does, so progress still
// shows while the parent waits on it.
bh::Sequence childLoop(int* alive, int* resumes) {
    Token t(alive);
    for (;;) {
        co_await bh::nextFrame();
        ++*resumes;
    }
}

/// Loops on one kind of wait, counting resumes; holds a token in its frame.
bh::Sequence looping(Wait kind, [[maybe_unused]] Token token, int* resumes, int* childAlive,
                     bh::SeqHandle other) {
    // A static needs no capture, so the lambda below carries nothing from the coroutine frame; its
    // condition holds whenever it is checked.
    static const bool never = false;
    for (;;) {
        switch (kind) {
            case Wait::Frame:
                co_await bh::nextFrame();
                break;
            case Wait::Seconds:
                // Shorter than a frame of 1/60 s (about 0.0167), so the wait is over by the next
                // tick.
                co_await bh::waitSeconds(0.01);
                break;
            case Wait::RealSeconds:
                co_await bh::waitRealSeconds(0.01);
                break;
            case Wait::PhysicsStep:
                co_await bh::nextPhysicsStep();
                break;
            case Wait::EndOfFrame:
                co_await bh::endOfFrame();
                break;
            case Wait::Until:
                co_await bh::waitUntil([] { return !never; });
                break;
            case Wait::Child:
                // childLoop has no end, so the increment after the switch is not reached for this
                // kind.
                co_await childLoop(childAlive, resumes);
                break;
            case Wait::Handle:
                co_await other;
                break;
        }
        ++*resumes;
    }
}

// The owner sits on obj under parent, so acting on parent shows that a stop reaches down the
// hierarchy. The bystander is on a separate object and must be untouched by what happens to the
// owner.
struct StopRig {
    Journal j;
    bh::World w;
    bh::Object& parent = w.createObject("parent");
    bh::Object& obj = w.createObject("obj", &parent);
    HookProbe* owner = obj.addComponent<HookProbe>(j, "owner");
    HookProbe* bystander = w.createObject("bystander").addComponent<HookProbe>(j, "bystander");
    int alive = 0, childAlive = 0, resumes = 0;
};

}  // namespace

TEST(Stopping, EveryWayOfStoppingEndsTheSequenceAndDestroysItsLocals) {
    enum class How {
        Handle,
        StopAll,
        DeactivateObject,
        DeactivateParent,
        DestroyObject,
        DestroyParent,
        DestroyComponent,
        UnloadScene
    };
    struct Case {
        const char* name;
        How how;
        bool deferred;  // destruction: the locals go in the end-of-frame flush
    };
    const Case cases[] = {{"by handle", How::Handle, false},
                          {"stopAllSequences", How::StopAll, false},
                          {"object deactivated", How::DeactivateObject, false},
                          {"parent deactivated", How::DeactivateParent, false},
                          {"object destroyed", How::DestroyObject, true},
                          {"parent destroyed", How::DestroyParent, true},
                          {"component destroyed", How::DestroyComponent, true},
                          {"scene unloaded", How::UnloadScene, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopRig r;
        auto& level = r.w.createScene("Level_01", 2);
        // Only this case hangs the rig below a root in level, so that unloading level takes the
        // owner with it; in the other cases level stays empty.
        if (c.how == How::UnloadScene) {
            auto& root = r.w.createObject("root", nullptr, &level);
            r.parent.setParent(&root);
        }
        // The temporary Token dies at the end of this statement while the parameter held in the
        // coroutine frame lives on, so alive settles at 1.
        bh::SeqHandle h =
            r.owner->startSequence(looping(Wait::Frame, Token(&r.alive), &r.resumes, nullptr, {}));
        r.w.tick(kStopFrame);
        r.w.tick(kStopFrame);
        // Requiring two resumes first gives the later check its meaning: a sequence that had never
        // run would also stand still.
        ASSERT_EQ(r.resumes, 2);
        ASSERT_EQ(r.alive, 1);
        ASSERT_TRUE(h.isRunning());

        switch (c.how) {
            case How::Handle:
                r.owner->stopSequence(h);
                break;
            case How::StopAll:
                r.owner->stopAllSequences();
                break;
            case How::DeactivateObject:
                r.obj.setActive(false);
                break;
            case How::DeactivateParent:
                r.parent.setActive(false);
                break;
            case How::DestroyObject:
                r.w.destroy(r.obj);
                break;
            case How::DestroyParent:
                r.w.destroy(r.parent);
                break;
            case How::DestroyComponent:
                r.w.destroy(*r.owner);
                break;
            case How::UnloadScene:
                r.w.unloadScene(level);
                break;
        }
        // Destruction waits for the end-of-frame flush, so the four deferred cases are checked
        // only after the ticks below.
        if (!c.deferred) {
            EXPECT_EQ(r.alive, 0) << "locals go at once";
            EXPECT_FALSE(h.isRunning());
        }
        for (int i = 0; i < 5; ++i) r.w.tick(kStopFrame);
        EXPECT_EQ(r.resumes, 2) << "never resumes";
        EXPECT_EQ(r.alive, 0);
        EXPECT_FALSE(h.isRunning());
        EXPECT_EQ(r.w.system<bh::Sequences>().runningCount(), 0u);
    }
}

TEST(Stopping, StoppingByHandleWorksForEveryKindOfWait) {
    const Wait kinds[] = {Wait::Frame,      Wait::Seconds, Wait::RealSeconds, Wait::PhysicsStep,
                          Wait::EndOfFrame, Wait::Until,   Wait::Child,       Wait::Handle};
    for (Wait kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        StopRig r;
        bh::SeqHandle target = r.bystander->startSequence(forever());
        bh::SeqHandle h = r.owner->startSequence(
            looping(kind, Token(&r.alive), &r.resumes, &r.childAlive, target));
        for (int i = 0; i < 3; ++i) r.w.tick(kStopFrame);
        if (kind == Wait::Child) {
            EXPECT_EQ(r.childAlive, 1);
        }
        r.owner->stopSequence(h);
        EXPECT_EQ(r.alive, 0);
        EXPECT_EQ(r.childAlive, 0) << "an awaited child goes with its parent";
        // The count differs by kind, so it is read here and not written as a constant: three ticks
        // make 0.05 s, which is three frames but only two physics steps of 0.02 s, and the wait on
        // the endless target resumes zero times.
        const int before = r.resumes;
        for (int i = 0; i < 5; ++i) r.w.tick(kStopFrame);
        EXPECT_EQ(r.resumes, before);
        EXPECT_TRUE(target.isRunning()) << "a sequence awaited by handle is not the waiter's";
        EXPECT_FALSE(h.isRunning());
        EXPECT_FALSE(h) << "the handle was cleared";
    }
}

TEST(Stopping, StoppingOneSequenceLeavesTheOthers) {
    StopRig r;
    int a = 0, b = 0;
    bh::SeqHandle ha =
        r.owner->startSequence(looping(Wait::Frame, Token(&r.alive), &a, nullptr, {}));
    r.owner->startSequence(looping(Wait::Frame, Token(&r.alive), &b, nullptr, {}));
    r.bystander->startSequence(forever());
    r.w.tick(kStopFrame);
    // After one tick a stands at 1 and stays there, while b goes on to 2.
    r.owner->stopSequence(ha);
    r.w.tick(kStopFrame);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(r.alive, 1);
    // Reaches only the sequences started on owner, so the bystander's is the one left running.
    r.owner->stopAllSequences();
    EXPECT_EQ(r.w.system<bh::Sequences>().runningCount(), 1u) << "the bystander's";
}

namespace {

struct SelfStop {
    bh::SeqHandle handle;
    HookProbe* owner = nullptr;
    int alive = 0;
    Lines log;
};

enum class Self { StopHandle, StopAll, DeactivateObject, DeactivateParent, DestroyObject };

// Each way of stopping acts on the sequence that is executing at that moment, so its frame cannot
// go at once: it runs on to the next wait and ends there.
bh::Sequence stopsItself(SelfStop* s, Self how, bh::World* w) {
    Token t(&s->alive);
    // Gives the test time to store handle, which is still empty during the run inside
    // startSequence.
    co_await bh::nextFrame();
    s->log.push_back("before");
    switch (how) {
        case Self::StopHandle:
            s->owner->stopSequence(s->handle);
            break;
        case Self::StopAll:
            s->owner->stopAllSequences();
            break;
        case Self::DeactivateObject:
            s->owner->object().setActive(false);
            break;
        case Self::DeactivateParent:
            s->owner->object().parent()->setActive(false);
            break;
        case Self::DestroyObject:
            w->destroy(s->owner->object());
            break;
    }
    s->log.push_back("goes on to its next wait");
    co_await bh::nextFrame();
    s->log.push_back("after");
}

}  // namespace

TEST(Stopping, ASequenceThatStopsItselfEndsAtItsNextWait) {
    for (Self how : {Self::StopHandle, Self::StopAll, Self::DeactivateObject,
                     Self::DeactivateParent, Self::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        StopRig r;
        SelfStop s;
        s.owner = r.owner;
        s.handle = r.owner->startSequence(stopsItself(&s, how, &r.w));
        // Drops the lines from creation, so the OnDisable count covers just the deactivation done
        // by the sequence.
        r.j.clear();
        for (int i = 0; i < 4; ++i) r.w.tick(kStopFrame);
        EXPECT_EQ(s.log, (Lines{"before", "goes on to its next wait"}));
        EXPECT_EQ(s.alive, 0);
        EXPECT_FALSE(s.handle.isRunning());
        if (how == Self::DeactivateObject || how == Self::DeactivateParent) {
            EXPECT_EQ(r.j.count("owner:OnDisable"), 1u);
        }
    }
}

TEST(Stopping, SequencesStartedOnAnInactiveObjectDoNotRun) {
    StopRig r;
    r.parent.setActive(false);
    int alive = 0, resumes = 0;
    bh::SeqHandle h =
        r.owner->startSequence(looping(Wait::Frame, Token(&alive), &resumes, nullptr, {}));
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(alive, 0) << "its frame, with its arguments, is gone";
    r.parent.setActive(true);
    for (int i = 0; i < 3; ++i) r.w.tick(kStopFrame);
    EXPECT_EQ(resumes, 0) << "activation later does not start it";

    // Nor on a component that is being destroyed.
    r.w.destroy(*r.owner);
    // The parent is active again, so this refusal comes from the component's pending destruction
    // alone, before any tick has flushed it.
    h = r.owner->startSequence(looping(Wait::Frame, Token(&alive), &resumes, nullptr, {}));
    EXPECT_FALSE(h.isRunning());
    EXPECT_EQ(alive, 0);
}

TEST(Stopping, SequencesStartedOnAnObjectThatIsGoingDoNotRun) {
    // A replaced scene stands until the end of the frame; a tween or trigger callback of one of
    // its components must not start work there, on the managers of the scene that replaced it.
    enum class How { DestroyObject, DestroyParent, UnloadScene };
    for (How how : {How::DestroyObject, How::DestroyParent, How::UnloadScene}) {
        SCOPED_TRACE(static_cast<int>(how));
        Journal j;
        bh::World w;
        bh::Scene& level = w.createScene("Level_01", 2);
        bh::Object& parent = w.createObject("parent", nullptr, &level);
        bh::Object& obj = w.createObject("obj", &parent);
        HookProbe* owner = obj.addComponent<HookProbe>(j, "owner");
        // No tick has run since the request, so owner still points at a standing component. It is
        // used only up to the tick below, which flushes the destruction.
        if (how == How::DestroyObject) w.destroy(obj);
        if (how == How::DestroyParent) w.destroy(parent);
        if (how == How::UnloadScene) w.unloadScene(level);
        int alive = 0, resumes = 0;
        bool ran = false;
        // Flag and token are parameters and not captures, because a coroutine frame copies its
        // parameters while captures stay in the closure object.
        auto marks = [](bool* flag, Token) -> bh::Sequence {
            *flag = true;
            co_await bh::nextFrame();
        };
        EXPECT_FALSE(owner->startSequence(marks(&ran, Token(&alive))).isRunning());
        EXPECT_FALSE(ran) << "not even up to its first wait";
        EXPECT_EQ(alive, 0);
        owner->startSequence(looping(Wait::Frame, Token(&alive), &resumes, nullptr, {}));
        w.tick(kStopFrame);
        EXPECT_EQ(resumes, 0);
        EXPECT_EQ(alive, 0);
    }
}

TEST(Stopping, ADeactivatedSequenceStaysStoppedAfterReactivation) {
    StopRig r;
    r.owner->startSequence(looping(Wait::Frame, Token(&r.alive), &r.resumes, nullptr, {}));
    r.w.tick(kStopFrame);
    // Both changes fall between two ticks, so the stop has to happen inside setActive; a check
    // made only at the next tick would find the object active and resume the sequence.
    r.obj.setActive(false);
    r.obj.setActive(true);
    for (int i = 0; i < 3; ++i) r.w.tick(kStopFrame);
    EXPECT_EQ(r.resumes, 1);
    // Sequences started again after reactivation run as usual.
    r.owner->startSequence(looping(Wait::Frame, Token(&r.alive), &r.resumes, nullptr, {}));
    r.w.tick(kStopFrame);
    EXPECT_EQ(r.resumes, 2);
}

TEST(Stopping, DisablingTheComponentDoesNotStopItsSequences) {
    StopRig r;
    r.owner->startSequence(looping(Wait::Frame, Token(&r.alive), &r.resumes, nullptr, {}));
    // Enabled and active are distinct states: this leaves the object active, so the sequence
    // resumes in the next tick.
    r.owner->setEnabled(false);
    r.w.tick(kStopFrame);
    EXPECT_EQ(r.resumes, 1);
}

TEST(Stopping, StaleAndForeignHandlesAreHarmless) {
    StopRig r;
    bh::SeqHandle none;
    r.owner->stopSequence(none);
    bh::SeqHandle h = r.owner->startSequence(forever());
    // stopSequence clears the handle it is given, so these copies still name the old sequence
    // after h is emptied.
    bh::SeqHandle copy = h, stale = h;
    r.owner->stopSequence(h);
    r.owner->stopSequence(copy);                             // already stopped
    bh::SeqHandle next = r.owner->startSequence(forever());  // reuses the record
    r.owner->stopSequence(stale);
    EXPECT_TRUE(next.isRunning()) << "an old handle never stops a new sequence";
    EXPECT_FALSE(stale.isRunning());
    // Any component may stop a sequence by its handle.
    r.bystander->stopSequence(next);
    EXPECT_FALSE(next.isRunning());
}

TEST(Stopping, TheWorldEndingDestroysRunningSequences) {
    int alive = 0, resumes = 0;
    {
        Journal j;
        bh::World w;
        auto* p = w.createObject("o").addComponent<HookProbe>(j, "p");
        p->startSequence(looping(Wait::Seconds, Token(&alive), &resumes, nullptr, {}));
        w.tick(kStopFrame);
        // The sequence has resumed once by now and waits again, so the world ends with a suspended
        // frame to destroy. The counters are declared outside the block because the Token writes
        // to alive during that teardown.
        ASSERT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}
