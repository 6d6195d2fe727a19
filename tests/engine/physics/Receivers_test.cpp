// The physics world remembers, per object, which components handle trigger callbacks. These
// tests change an object's components while it sits inside a trigger and check that every
// callback still reaches exactly the components the plain walk over the object would reach.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/Recorder.h"

namespace physicstest {
using namespace bh;
using bh::test::count;
using bh::test::Recorder;
using bh::test::stepOnce;

namespace {

Object& makeTrigger(World& w, const char* name) {
    Object& o = w.createObject(name);
    auto* box = o.addComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    return o;
}

Object& makeBall(World& w, const char* name) {
    Object& o = w.createObject(name);
    o.addComponent<SphereCollider>()->radius = 0.5f;
    return o;
}

/// Handles only OnTriggerStay, running `fn` from it.
class OnStay : public Component {
  public:
    explicit OnStay(std::function<void()> fn) : fn_(std::move(fn)) {}
    void OnTriggerStay(Collider&) override { fn_(); }

  private:
    std::function<void()> fn_;
};

/// Handles only OnTriggerEnter, counting the calls.
class EnterCounter : public Component {
  public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    int enters = 0;
};

enum class Change { Add, Disable, Reenable, DestroyComponent, Replace, DeactivateAndBack };

struct ChangeCase {
    const char* name;
    Change change;
    int staysAfter;  // stays the ball's recorder gets in the three steps after the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class ReceiverChangesInside : public testing::TestWithParam<ChangeCase> {};

}  // namespace

TEST_P(ReceiverChangesInside, CallbacksFollowTheComponentsOfTheMoment) {
    const ChangeCase& tc = GetParam();
    World w;
    test::Log log;
    Object& pad = makeTrigger(w, "Pad");
    pad.addComponent<Recorder>(&log);
    Object& ball = makeBall(w, "Ball");
    Recorder* rec = nullptr;
    if (tc.change != Change::Add) rec = ball.addComponent<Recorder>(&log);
    if (tc.change == Change::Reenable) rec->setEnabled(false);
    // Several steps inside, so that whatever the physics world remembers of both is in use.
    for (int i = 0; i < 3; ++i) stepOnce(w);
    log.clear();

    switch (tc.change) {
        case Change::Add:
            ball.addComponent<Recorder>(&log);
            break;
        case Change::Disable:
            rec->setEnabled(false);
            break;
        case Change::Reenable:
            rec->setEnabled(true);
            break;
        case Change::DestroyComponent:
            w.destroy(*rec);
            w.flushDestroyed();
            break;
        case Change::Replace:  // as many components as before, one of them new
            w.destroy(*rec);
            w.flushDestroyed();
            ball.addComponent<OnStay>([&] { log.push_back("Ball:NewStay"); });
            break;
        case Change::DeactivateAndBack:
            // The ball leaves and comes back: one exit and one enter, then stays again.
            ball.setActive(false);
            stepOnce(w);
            ball.setActive(true);
            break;
    }
    for (int i = 0; i < 3; ++i) stepOnce(w);
    EXPECT_EQ(count(log, "Ball:Stay:Pad"), tc.staysAfter);
    EXPECT_EQ(count(log, "Ball:NewStay"), tc.change == Change::Replace ? 3 : 0);
    EXPECT_EQ(count(log, "Ball:Enter:Pad"), tc.change == Change::DeactivateAndBack ? 1 : 0);
    // The pad's own recorder is not disturbed by the ball's changes.
    const int padStays = tc.change == Change::DeactivateAndBack ? 2 : 3;
    EXPECT_EQ(count(log, "Pad:Stay:Ball"), padStays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReceiverChangesInside,
    testing::Values(ChangeCase{"RecorderAdded", Change::Add, 3},
                    ChangeCase{"RecorderDisabled", Change::Disable, 0},
                    ChangeCase{"RecorderEnabledAgain", Change::Reenable, 3},
                    ChangeCase{"RecorderDestroyed", Change::DestroyComponent, 0},
                    ChangeCase{"RecorderReplaced", Change::Replace, 0},
                    ChangeCase{"ObjectLeftAndCameBack", Change::DeactivateAndBack, 2}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST(Receivers, AComponentAddedByACallbackWaitsForTheNextEventAndTheRestAreStillTold) {
    World w;
    test::Log log;
    Object& pad = makeTrigger(w, "Pad");
    bool added = false;
    pad.addComponent<OnStay>([&] {
        if (added) return;
        added = true;
        pad.addComponent<Recorder>(&log);  // after the one below in the list
    });
    pad.addComponent<Recorder>(&log);
    makeBall(w, "Ball");
    stepOnce(w);
    ASSERT_EQ(log, test::Log{"Pad:Enter:Ball"});
    log.clear();
    stepOnce(w);  // the first stay adds the second recorder; only the first is told of it
    EXPECT_EQ(log, test::Log{"Pad:Stay:Ball"});
    log.clear();
    stepOnce(w);
    EXPECT_EQ(log, (test::Log{"Pad:Stay:Ball", "Pad:Stay:Ball"}));
}

TEST(Receivers, AnObjectDestroyedInsideLeavesNothingBehindForTheNextInItsSlot) {
    World w;
    test::Log log;
    makeTrigger(w, "Pad").addComponent<Recorder>(&log);
    Object& old = makeBall(w, "Old");
    old.addComponent<Recorder>(&log);
    old.addComponent<Recorder>(&log);
    for (int i = 0; i < 3; ++i) stepOnce(w);
    const uint32_t slot = old.handleIndex();
    w.destroy(old);
    w.flushDestroyed();
    EXPECT_EQ(log.back(), "Pad:Exit:Old");
    log.clear();

    // The next object made takes the freed slot: it is told of its own contacts through its own
    // components only (one recorder, then an enter-only counter).
    Object& next = makeBall(w, "Next");
    EXPECT_EQ(next.handleIndex(), slot);
    next.addComponent<Recorder>(&log);
    auto* enters = next.addComponent<EnterCounter>();
    for (int i = 0; i < 3; ++i) stepOnce(w);
    EXPECT_EQ(count(log, "Next:Enter:Pad"), 1);
    EXPECT_EQ(count(log, "Next:Stay:Pad"), 2);
    EXPECT_EQ(count(log, "Old:Stay:Pad") + count(log, "Old:Enter:Pad"), 0);
    EXPECT_EQ(enters->enters, 1);
}

TEST(Receivers, AHandlerOfEntersOnlyIsToldOfEveryEnter) {
    World w;
    makeTrigger(w, "Pad");
    Object& ball = makeBall(w, "Ball");
    auto* enters = ball.addComponent<EnterCounter>();
    for (int round = 0; round < 3; ++round) {
        ball.localPosition = {0, 0, 0};
        for (int i = 0; i < 3; ++i) stepOnce(w);  // enter, then stays it does not handle
        ball.localPosition = {10, 0, 0};
        stepOnce(w);  // an exit it does not handle
    }
    EXPECT_EQ(enters->enters, 3);
}

TEST(Receivers, AStayHandlerAddedByACallbackHearsTheStaysLeftInThatStep) {
    // Contacts go in registration order, the earlier registered party first. With the ball
    // registered first its side of its contact with First comes before First's callback.
    for (const bool ballFirst : {false, true}) {
        SCOPED_TRACE(ballFirst ? "ball registered first" : "First registered first");
        World w;
        test::Log log;
        Object* ball = ballFirst ? &makeBall(w, "Ball") : nullptr;
        Object& first = makeTrigger(w, "First");
        if (!ball) ball = &makeBall(w, "Ball");
        ball->localPosition = {1.2f, 0, 0};  // in both pads, which do not touch each other
        Object& second = makeTrigger(w, "Second");
        second.localPosition = {2.4f, 0, 0};
        second.addComponent<Recorder>(&log);
        int calls = 0;
        first.addComponent<OnStay>([&] {
            if (++calls == 2) ball->addComponent<Recorder>(&log);
        });
        auto ballLines = [&] {
            test::Log mine;
            for (const auto& l : log)
                if (l.rfind("Ball:", 0) == 0) mine.push_back(l);
            log.clear();
            return mine;
        };
        for (int i = 0; i < 2; ++i) stepOnce(w);  // enter, then a stay the ball does not handle
        ASSERT_EQ(calls, 1);
        EXPECT_TRUE(ballLines().empty());
        // First's next stay adds a recorder to the ball: it hears every later turn of the ball
        // in that step.
        stepOnce(w);
        if (ballFirst)
            EXPECT_EQ(ballLines(), test::Log{"Ball:Stay:Second"});
        else
            EXPECT_EQ(ballLines(), (test::Log{"Ball:Stay:First", "Ball:Stay:Second"}));
        stepOnce(w);
        EXPECT_EQ(ballLines(), (test::Log{"Ball:Stay:First", "Ball:Stay:Second"}));
    }
}

TEST(Receivers, AnObjectWithManyHandlersHasEveryOneToldInOrder) {
    World w;
    test::Log log;
    makeTrigger(w, "Pad");
    Object& ball = makeBall(w, "Ball");
    for (int i = 0; i < 5; ++i) ball.addComponent<Recorder>(&log);
    Object& quiet = makeBall(w, "Quiet");  // no handlers at all
    (void)quiet;
    for (int i = 0; i < 3; ++i) stepOnce(w);
    ball.localPosition = {10, 0, 0};
    stepOnce(w);
    EXPECT_EQ(count(log, "Ball:Enter:Pad"), 5);
    EXPECT_EQ(count(log, "Ball:Stay:Pad"), 10);
    EXPECT_EQ(count(log, "Ball:Exit:Pad"), 5);
    EXPECT_EQ(log.size(), 20u);
}

TEST(Receivers, AColliderMovedUnderABodyInsideATriggerTellsTheBodysObjectFromThen) {
    World w;
    test::Log log;
    Object& holder = w.createObject("Holder");  // a body with a stay handler, no collider
    holder.addComponent<Rigidbody>()->isKinematic = true;
    holder.addComponent<Recorder>(&log);
    makeTrigger(w, "Pad");
    Object& ball = makeBall(w, "Ball");  // no handler of its own
    for (int i = 0; i < 3; ++i) stepOnce(w);
    EXPECT_TRUE(log.empty());
    ball.setParent(&holder);
    for (int i = 0; i < 2; ++i) stepOnce(w);
    EXPECT_EQ(log, (test::Log{"Holder:Stay:Pad", "Holder:Stay:Pad"}));
}

}  // namespace physicstest
