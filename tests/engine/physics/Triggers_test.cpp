/*
 * Runs whole worlds one physics step at a time and checks which trigger callbacks arrive, in which
 * order and how often. Tests build pads, which are triggers, and movers, which are solid; a
 * Recorder on each writes into one shared log that is compared with the expected lines. The first
 * tests cover plain contacts, ordering, bodies and layers. The later ones make a party leave,
 * return or be destroyed while inside, or change the world from within a callback. A change made
 * between steps usually shows in the log only after the next step, whereas flushing a destruction
 * reports its exit at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/Recorder.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;
using bh::test::count;
using bh::test::Recorder;
using bh::test::stepOnce;

namespace {

Object& makePad(World& w, test::Log& log, const char* name, Vec3 pos, Object* parent = nullptr) {
    Object& o = w.createObject(name, parent);
    o.localPosition = pos;
    auto* box = o.addComponent<BoxCollider>();
    box->size = {2, 2, 2};
    box->isTrigger = true;
    // All recorders write to the same log, so the order of callbacks across different objects can
    // be checked too.
    o.addComponent<Recorder>(&log);
    return o;
}

// The collider stays solid, so two movers never report each other. Each mover carries the Player
// tag whatever its name, and the coin test relies on that tag.
Object& makeMover(World& w, test::Log& log, const char* name, Vec3 pos) {
    Object& o = w.createObject(name);
    o.tag = "Player";
    o.localPosition = pos;
    o.addComponent<SphereCollider>()->radius = 0.5f;
    o.addComponent<Recorder>(&log);
    return o;
}

/// Runs `fn` from the component's trigger hooks.
class OnEnter : public Component {
  public:
    explicit OnEnter(std::function<void(Collider&)> fn) : fn_(std::move(fn)) {}
    // Only entering is forwarded, so the function runs once per new contact and not again on each
    // step spent inside.
    void OnTriggerEnter(Collider& other) override { fn_(other); }

  private:
    std::function<void(Collider&)> fn_;
};

}  // namespace

TEST(Triggers, EnterStayExitAcrossAMovingObject) {
    World w;
    test::Log log;
    makePad(w, log, "Pad", {0, 0, 0});
    Object& player = makeMover(w, log, "Player", {-3.2f, 0, 0});
    // The sphere (radius 0.5) crosses the 2 m box in steps of 0.4 m: it overlaps at
    // x = -1.2 .. 1.2, i.e. on steps 5 to 11.
    for (int i = 1; i <= 15; ++i) {
        // The position is computed from i instead of being added up, so rounding does not build up
        // towards the steps near the edge. Step 4 is at -1.6, still outside the 1.5 limit, and
        // step 12 is at 1.6, outside again.
        player.localPosition = {-3.2f + 0.4f * static_cast<float>(i), 0, 0};
        stepOnce(w);
        // Marks the end of a step, so a callback that arrives one step early or late makes the
        // comparison fail.
        log.push_back("--");
    }
    test::Log expected;
    for (int i = 1; i <= 15; ++i) {
        // The pad was created first, so it is told first in each pair.
        if (i == 5) expected.insert(expected.end(), {"Pad:Enter:Player", "Player:Enter:Pad"});
        if (i > 5 && i <= 11)
            expected.insert(expected.end(), {"Pad:Stay:Player", "Player:Stay:Pad"});
        if (i == 12) expected.insert(expected.end(), {"Pad:Exit:Player", "Player:Exit:Pad"});
        expected.push_back("--");
    }
    EXPECT_EQ(log, expected);
}

// Separates two rules: colliders on one object never pair with each other, and a pair of solid
// colliders sends no callbacks.
TEST(Triggers, ContactsNeedATriggerAndSkipTheirOwnObject) {
    World w;
    test::Log log;
    Object& a = w.createObject("A");
    a.addComponent<BoxCollider>();
    a.addComponent<SphereCollider>()->isTrigger = true;  // overlaps A's own box: never paired
    a.addComponent<Recorder>(&log);
    Object& b = w.createObject("B");
    // Far out of reach, so anything logged in the first step could come only from A's own two
    // colliders.
    b.localPosition = {10, 0, 0};
    b.addComponent<SphereCollider>();
    b.addComponent<Recorder>(&log);
    stepOnce(w);
    EXPECT_TRUE(log.empty());

    // B (solid) now overlaps A's solid box and A's trigger: only the trigger pair counts.
    b.localPosition = {0.2f, 0, 0};
    stepOnce(w);
    EXPECT_EQ(log, (test::Log{"A:Enter:B", "B:Enter:A"}));
}

// The pads are created as C, A, B, so sorting by name or by ascending x would give a different
// log. Pairs run in creation order, C-A, C-B, C-P, A-B, A-P, B-P, and within each pair the earlier
// object is told first: six pairs, twelve lines.
TEST(Triggers, DispatchFollowsRegistrationOrder) {
    World w;
    test::Log log;
    makePad(w, log, "C", {0.2f, 0, 0});
    makePad(w, log, "A", {0.1f, 0, 0});
    makePad(w, log, "B", {-0.1f, 0, 0});
    // Moved to the origin before any step runs, so the position given at creation is never seen by
    // physics.
    makeMover(w, log, "P", {3, 0, 0}).localPosition = {0, 0, 0};
    stepOnce(w);
    // Pads overlap each other too (trigger-trigger pairs count).
    test::Log expected = {"C:Enter:A", "A:Enter:C", "C:Enter:B", "B:Enter:C",
                          "C:Enter:P", "P:Enter:C", "A:Enter:B", "B:Enter:A",
                          "A:Enter:P", "P:Enter:A", "B:Enter:P", "P:Enter:B"};
    EXPECT_EQ(log, expected);
}

// A contact is told to the object holding the collider and also to the ancestor holding its
// Rigidbody, while the other party is given the collider's own object, Model or Hand, and not the
// body's.
TEST(Triggers, BodyOnAnAncestorIsToldToo) {
    World w;
    test::Log log;
    makePad(w, log, "Pad", {0, 0, 0});
    Object& root = w.createObject("Customer");
    root.localPosition = {0, 0, 5};
    root.addComponent<Rigidbody>()->isKinematic = true;
    root.addComponent<Recorder>(&log);
    Object& child = w.createObject("Model", &root);
    child.addComponent<CapsuleCollider>();
    child.addComponent<Recorder>(&log);
    // A second collider of the same body: its contact with the first is never reported.
    Object& hand = w.createObject("Hand", &root);
    hand.addComponent<SphereCollider>()->isTrigger = true;
    hand.addComponent<Recorder>(&log);

    stepOnce(w);
    // Model and Hand share the root's position and Hand is a trigger, so silence here also shows
    // that colliders of one body do not pair.
    EXPECT_TRUE(log.empty());
    root.localPosition = {0, 0, 0};
    stepOnce(w);
    EXPECT_EQ(count(log, "Pad:Enter:Model"), 1);
    EXPECT_EQ(count(log, "Model:Enter:Pad"), 1);
    EXPECT_EQ(count(log, "Customer:Enter:Pad"), 2) << "once for each of its colliders";
    EXPECT_EQ(count(log, "Hand:Enter:Pad"), 1);
    EXPECT_EQ(count(log, "Pad:Enter:Hand"), 1);
    EXPECT_EQ(count(log, "Hand:Enter:Model"), 0);
    // Two contacts with three lines each: for Model they go to Pad, Model and Customer, for Hand
    // to Pad, Hand and Customer. The total rules out further lines.
    EXPECT_EQ(log.size(), 6u);
}

TEST(Triggers, LayerMatrixGatesContacts) {
    World w;
    test::Log log;
    Object& pad = makePad(w, log, "Pad", {0, 0, 0});
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    pad.layer = 8;
    player.layer = 9;
    Physics& physics = w.system<Physics>();
    // Set as 9, 8 and read back as 8, 9: the matrix is symmetric. The pair 8, 8 must stay
    // untouched.
    physics.setLayerCollision(9, 8, false);
    EXPECT_FALSE(physics.layersCollide(8, 9));
    EXPECT_TRUE(physics.layersCollide(8, 8));
    stepOnce(w);
    EXPECT_TRUE(log.empty());

    // The two have overlapped all along, so allowing the layers again starts the contact as a
    // fresh enter on the next step.
    physics.setLayerCollision(8, 9, true);
    stepOnce(w);
    EXPECT_EQ(count(log, "Pad:Enter:Player"), 1);
    // Forbidding the pair during a contact ends it like a separation: both parties are still
    // present, so both get an exit.
    physics.setLayerCollision(8, 9, false);
    stepOnce(w);
    EXPECT_EQ(count(log, "Pad:Exit:Player"), 1);
    EXPECT_EQ(count(log, "Player:Exit:Pad"), 1);

    physics.setLayerCollision(8, 40, false);  // refused, logged
    // 40 is 32 + 8, so an index that wrapped at 32 would have cleared the pair 8, 8.
    EXPECT_TRUE(physics.layersCollide(8, 8));
}

// ---- leaving while inside ----

enum class Leave {
    // The first three ways leave the objects alive, and their exit comes with the next step; the
    // two that destroy send it during the flush.
    DisableCollider,
    DeactivateObject,
    DeactivateParent,
    DestroyObject,
    DestroyCollider
};

struct LeaveCase {
    const char* name;
    Leave how;
    bool triggerLeaves;  // the trigger leaves (otherwise the solid mover does)
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class LeavingInside : public testing::TestWithParam<LeaveCase> {};

// Whichever way a party leaves, the one that remains gets exactly one exit and the one that left
// gets none. Every case runs twice, once with the trigger leaving and once with the solid mover.
TEST_P(LeavingInside, OtherPartyGetsOneExitAndTheGonePartyNothing) {
    const LeaveCase& tc = GetParam();
    World w;
    test::Log log;
    Object& holder = w.createObject("Holder");
    Object& pad = makePad(w, log, "Pad", {0, 0, 0}, &holder);
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    player.setParent(&holder);
    // The first step gives the enter and the second a stay, so the party leaves an established
    // contact.
    stepOnce(w);
    stepOnce(w);
    ASSERT_EQ(count(log, "Pad:Enter:Player"), 1);
    log.clear();

    Object& gone = tc.triggerLeaves ? pad : player;
    const std::string stay = tc.triggerLeaves ? "Player" : "Pad";
    const std::string left = tc.triggerLeaves ? "Pad" : "Player";
    bool exitNow = false;  // destruction sends the exit while the collider still exists
    switch (tc.how) {
        case Leave::DisableCollider:
            gone.getComponent<Collider>()->setEnabled(false);
            break;
        case Leave::DeactivateObject:
            gone.setActive(false);
            break;
        case Leave::DeactivateParent: {
            // Move the other party out from under the shared parent first.
            Object& other = tc.triggerLeaves ? player : pad;
            // Otherwise deactivating the holder would take both parties out, and nobody would be
            // left to receive the exit.
            other.setParent(nullptr);
            holder.setActive(false);
            break;
        }
        case Leave::DestroyObject:
            w.destroy(gone);
            // Carries out the pending destruction now instead of at the end of the next frame, so
            // the exit can be checked before any further step.
            w.flushDestroyed();
            exitNow = true;
            break;
        case Leave::DestroyCollider:
            // Removes the collider alone. The object and its Recorder live on, yet it must still
            // not be told about the contact it left.
            w.destroy(*gone.getComponent<Collider>());
            w.flushDestroyed();
            exitNow = true;
            break;
    }
    if (exitNow)
        EXPECT_EQ(log, test::Log{stay + ":Exit:" + left});
    else
        EXPECT_TRUE(log.empty()) << "the exit waits for the next physics step";
    // Several steps, so that a late second exit, or a stay for a contact that should be gone,
    // would show up in the log.
    for (int i = 0; i < 3; ++i) stepOnce(w);
    EXPECT_EQ(log, test::Log{stay + ":Exit:" + left});
    // The contact itself must be dropped as well, not merely stop reporting.
    EXPECT_EQ(w.system<Physics>().contactCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeavingInside,
    testing::Values(LeaveCase{"TriggerDisabled", Leave::DisableCollider, true},
                    LeaveCase{"MoverDisabled", Leave::DisableCollider, false},
                    LeaveCase{"TriggerDeactivated", Leave::DeactivateObject, true},
                    LeaveCase{"MoverDeactivated", Leave::DeactivateObject, false},
                    LeaveCase{"TriggerParentDeactivated", Leave::DeactivateParent, true},
                    LeaveCase{"MoverParentDeactivated", Leave::DeactivateParent, false},
                    LeaveCase{"TriggerDestroyed", Leave::DestroyObject, true},
                    LeaveCase{"MoverDestroyed", Leave::DestroyObject, false},
                    LeaveCase{"TriggerColliderDestroyed", Leave::DestroyCollider, true},
                    LeaveCase{"MoverColliderDestroyed", Leave::DestroyCollider, false}),
    [](const testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// An object marked for destruction still takes part in the step of the frame that removes it: both
// get a stay, then the pad alone gets the exit when the player goes.
TEST(Triggers, DestroyedInsideDuringAFrameIsToldUntilItGoes) {
    World w;
    test::Log log;
    makePad(w, log, "Pad", {0, 0, 0});
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    stepOnce(w);
    log.clear();
    // Destruction is deferred to the end of the frame: this frame's step still sees it.
    w.destroy(player);
    stepOnce(w);
    EXPECT_EQ(log, (test::Log{"Pad:Stay:Player", "Player:Stay:Pad", "Pad:Exit:Player"}));
    // The exit was already sent when the player went, so a further step must add nothing to the
    // three lines.
    stepOnce(w);
    EXPECT_EQ(log.size(), 3u);
}

TEST(Triggers, LeavingTwiceInAFrameThenDestroyedGivesOneExit) {
    World w;
    test::Log log;
    makePad(w, log, "Pad", {0, 0, 0});
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    stepOnce(w);
    log.clear();
    Collider& c = *player.getComponent<Collider>();
    // The collider leaves twice with no step in between, and the destruction below ends the same
    // contact a third way; together they may produce only one exit.
    c.setEnabled(false);
    c.setEnabled(true);
    c.setEnabled(false);
    w.destroy(player);
    w.flushDestroyed();
    EXPECT_EQ(log, test::Log{"Pad:Exit:Player"});
    stepOnce(w);
    stepOnce(w);
    EXPECT_EQ(log, test::Log{"Pad:Exit:Player"});
}

// An exit goes only to a party that is still present. Here one side is inactive and the other has
// its collider disabled, so neither hears anything.
TEST(Triggers, BothPartiesLeavingTellsNobody) {
    World w;
    test::Log log;
    Object& pad = makePad(w, log, "Pad", {0, 0, 0});
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    stepOnce(w);
    log.clear();
    pad.setActive(false);
    player.getComponent<Collider>()->setEnabled(false);
    stepOnce(w);
    EXPECT_TRUE(log.empty());
}

struct ReenterCase {
    const char* name;
    bool deactivate;  // otherwise disable the collider
    bool sameFrame;   // back before the next physics step
};

void PrintTo(const ReenterCase& c, std::ostream* os) {
    *os << c.name;
}

class ReenterInside : public testing::TestWithParam<ReenterCase> {};

// Coming back does not resume the old contact, even when no step ran in between: the pad gets an
// exit and then a new enter, never a stay. The player gets no exit, because it was the one that
// left.
TEST_P(ReenterInside, ComingBackInsideGivesANewEnter) {
    const ReenterCase& tc = GetParam();
    World w;
    test::Log log;
    makePad(w, log, "Pad", {0, 0, 0});
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    stepOnce(w);
    log.clear();
    auto set = [&](bool on) {
        if (tc.deactivate)
            player.setActive(on);
        else
            player.getComponent<Collider>()->setEnabled(on);
    };
    set(false);
    // With a step in between, the exit comes in that step; in the same-frame cases both the exit
    // and the enter come in the step below. The complete log is the same either way.
    if (!tc.sameFrame) {
        stepOnce(w);
        EXPECT_EQ(log, test::Log{"Pad:Exit:Player"});
    }
    set(true);
    stepOnce(w);
    EXPECT_EQ(log, (test::Log{"Pad:Exit:Player", "Pad:Enter:Player", "Player:Enter:Pad"}));
    stepOnce(w);
    // Exactly one stay, from this last step, shows that the return was not also counted as a
    // continued contact.
    EXPECT_EQ(count(log, "Pad:Stay:Player"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReenterInside,
                         testing::Values(ReenterCase{"DisabledForAStep", false, false},
                                         ReenterCase{"DisabledInOneFrame", false, true},
                                         ReenterCase{"DeactivatedForAStep", true, false},
                                         ReenterCase{"DeactivatedInOneFrame", true, true}),
                         [](const testing::TestParamInfo<ReenterCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- callbacks that change the world ----

TEST(Triggers, CallbacksMayDeactivateDisableAndDestroyDuringDispatch) {
    World w;
    test::Log log;
    std::vector<Object*> pads;
    for (const char* n : {"P1", "P2", "P3", "P4", "P5"}) pads.push_back(&makePad(w, log, n, {}));
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    // The pads overlap each other as well; only their contacts with the player are checked.
    pads[1]->addComponent<OnEnter>([&](Collider& other) {
        // The pads overlap one another and would otherwise set off the changes before the player's
        // turn.
        if (&other.object() != &player) return;
        pads[2]->setActive(false);
        // Destruction waits for the end of the frame, so the object still exists for the rest of
        // this dispatch.
        w.destroy(*pads[3]);
        pads[4]->getComponent<Collider>()->setEnabled(false);
        w.destroy(*pads[1]);  // itself, at the end of the frame
        // A new trigger made mid-dispatch joins at the next step.
        Object& late = makePad(w, log, "Late", {0, 0, 0});
        (void)late;
    });
    // The first step runs the changes, the second brings in the new pad and the remaining ones
    // would reveal repeated or stray callbacks.
    for (int i = 0; i < 4; ++i) stepOnce(w);
    for (const char* n : {"P1", "P2", "P3", "P4", "P5", "Late"}) {
        std::string name = n;
        int enters = count(log, "Player:Enter:" + name);
        // The player is told of entering each pad once, even those switched off before their turn,
        // and the matching exit is checked below so that its counts balance.
        EXPECT_EQ(enters, 1) << name;
        if (name != "P1" && name != "Late") {
            EXPECT_EQ(count(log, "Player:Exit:" + name), 1) << name;
        }
    }
    // The parties that left were told nothing after they left.
    EXPECT_EQ(count(log, "P3:Enter:Player"), 0) << "deactivated before its turn";
    EXPECT_EQ(count(log, "P5:Enter:Player"), 0) << "its collider was disabled before its turn";
    EXPECT_EQ(
        count(log, "P3:Exit:Player") + count(log, "P4:Exit:Player") + count(log, "P5:Exit:Player"),
        0);
    EXPECT_EQ(count(log, "Late:Enter:Player"), 1);
    // P1 is never touched by the callback, so four steps give it one enter and three stays.
    EXPECT_EQ(count(log, "P1:Stay:Player"), 3);
}

TEST(Triggers, ACallbackThatUnloadsTheSceneAtOnceIsSafe) {
    World w;
    Scene& level = w.createScene("Level_01", 2);
    test::Log log;
    Object& root = w.createObject("Root", nullptr, &level);
    for (const char* n : {"P1", "P2", "P3"}) makePad(w, log, n, {0, 0, 0}, &root);
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    // Puts the player under the level's root, so the unload removes every collider in this test.
    player.setParent(&root);
    // Accepts any collider, so P1's first contact, which is with another pad, already unloads the
    // scene while the other contacts of that step are still to be dispatched.
    root.findChild("P1")->addComponent<OnEnter>([&](Collider&) { w.unloadScene(level, true); });
    stepOnce(w);
    stepOnce(w);
    Physics& physics = w.system<Physics>();
    // The log is not checked here; what matters is that no collider or contact remains registered
    // after the unload.
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_EQ(physics.contactCount(), 0u);
    EXPECT_EQ(w.findScene("Level_01"), nullptr);
}

// The player is kept across the unload and is the only one told. The pad and Guest leave together,
// so their shared contact ends silently, and Guest and the player, both solid, never had one.
TEST(Triggers, UnloadingASceneTellsOnlyThoseThatStay) {
    World w;
    Scene& level = w.createScene("Level_01", 2);
    test::Log log;
    makePad(w, log, "Pad", {0, 0, 0}, &w.createObject("Root", nullptr, &level));
    makeMover(w, log, "Guest", {0, 0, 0});  // another root of the level
    w.dontDestroyOnLoad(makeMover(w, log, "Player", {0, 0, 0}));
    stepOnce(w);
    log.clear();
    w.unloadScene(level);
    stepOnce(w);  // the level's objects go at the end of this frame
    // The unload is carried out after this frame's step, so that step still logs stays. They are
    // dropped here to leave only the exits.
    log.erase(std::remove_if(log.begin(), log.end(),
                             [](const std::string& l) { return l.find(":Stay:") != l.npos; }),
              log.end());
    EXPECT_EQ(log, test::Log{"Player:Exit:Pad"});
    stepOnce(w);
    EXPECT_EQ(log, test::Log{"Player:Exit:Pad"});
}

// A party that switches itself off in its own enter callback must still leave the other side with
// one enter and one exit.
TEST(Triggers, ACallbackThatDestroysTheOtherPartyGivesConsistentCounts) {
    World w;
    test::Log log;
    Object& pad = makePad(w, log, "Pad", {0, 0, 0});
    // At x = 5 the coin's box starts at x = 4, out of reach of a player at the origin, so the
    // first step touches only the pad.
    Object& coin = makePad(w, log, "Coin", {5, 0, 0});
    Object& player = makeMover(w, log, "Player", {0, 0, 0});
    // Touching the coin deactivates it, as a collected coin does.
    coin.addComponent<OnEnter>([&](Collider& other) {
        // The coin's Recorder was added before this component. Deactivating in the middle of the
        // dispatch must not cost the player its own enter line.
        if (other.compareTag("Player")) coin.setActive(false);
    });
    stepOnce(w);
    player.localPosition = {5, 0, 0};
    stepOnce(w);
    // Gives the exit from the deactivated coin a step in which to arrive.
    stepOnce(w);
    EXPECT_EQ(count(log, "Player:Enter:Coin"), 1);
    EXPECT_EQ(count(log, "Player:Exit:Coin"), 1);
    EXPECT_EQ(count(log, "Coin:Exit:Player"), 0);
    // The pad was left by ordinary movement with both sides present, so here, unlike with the
    // coin, both get an exit.
    EXPECT_EQ(count(log, "Player:Exit:Pad"), 1);
    EXPECT_EQ(count(log, "Pad:Exit:Player"), 1);
    (void)pad;
}

}  // namespace physicstest
