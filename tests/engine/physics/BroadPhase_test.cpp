/*
 * Checks the contacts that the physics step finds against an independent answer. The first test
 * fills a world with random shapes, steps it, and compares the pairs reported through trigger
 * callbacks with an exhaustive pairwise search, changing some colliders between steps. The second
 * keeps two colliders still and alters one input of their pair test at a time, to see that a
 * remembered contact is dropped when it should be. Both call the physics step directly, so nothing
 * moves except what the test moves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;

namespace {

using Pair = std::pair<const Collider*, const Collider*>;

// Both parties of a contact report it, each naming the other; a fixed order makes the two reports
// one set entry.
Pair ordered(const Collider* a, const Collider* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

/// Collects the pairs each trigger callback reports during one step.
class PairLog : public Component {
  public:
    // The sets belong to the test and are declared after the world, so they are destroyed before
    // it; this component must not write to them while the world is torn down.
    explicit PairLog(std::set<Pair>* stays, std::set<Pair>* enters)
        : stays_(stays), enters_(enters) {}
    void OnTriggerEnter(Collider& other) override { add(*enters_, other); }
    void OnTriggerStay(Collider& other) override { add(*stays_, other); }

  private:
    void add(std::set<Pair>& to, Collider& other) {
        // Takes the collider found on its own object as the reporting party, which is right only
        // while each logged object carries a single collider.
        to.insert(ordered(object().getComponent<Collider>(), &other));
    }
    std::set<Pair>* stays_;
    std::set<Pair>* enters_;
};

// The reference answer: tests each unordered pair once, 81,003 pairs for 403 colliders. It knows
// nothing of layers or of colliders sharing a body, so it matches the engine only in a scene that
// uses neither.
std::set<Pair> bruteForce(const std::vector<Collider*>& all) {
    std::set<Pair> out;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Collider* a = all[i];
            const Collider* b = all[j];
            // Two solid colliders raise no trigger callback, so a pair counts only when at least
            // one side is a trigger.
            if (!a->isTrigger && !b->isTrigger) continue;
            if (overlap(a->worldShape(), b->worldShape())) out.insert(ordered(a, b));
        }
    return out;
}

}  // namespace

TEST(BroadPhase, FindsExactlyThePairsABruteForceSearchFinds) {
    World w;
    // The fixed seed makes a failure repeatable. The braced lists below evaluate their calls left
    // to right, so adding or reordering a call changes the whole scene after it.
    Random rnd(12345);
    std::set<Pair> stays, enters;
    std::vector<Collider*> all;
    for (int i = 0; i < 400; ++i) {
        Object& o = w.createObject("c" + std::to_string(i));
        o.localPosition = {rnd.range(-15.0f, 15.0f), rnd.range(0.0f, 3.0f),
                           rnd.range(-15.0f, 15.0f)};
        o.setEulerAngles(
            {rnd.range(0.0f, 360.0f), rnd.range(0.0f, 360.0f), rnd.range(0.0f, 360.0f)});
        o.localScale = Vec3::one() * rnd.range(0.5f, 1.5f);
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: {
                auto* b = o.addComponent<BoxCollider>();
                b->size = {rnd.range(0.3f, 2.5f), rnd.range(0.3f, 2.5f), rnd.range(0.3f, 2.5f)};
                c = b;
                break;
            }
            case 1:
                c = o.addComponent<SphereCollider>();
                break;
            default: {
                auto* k = o.addComponent<CapsuleCollider>();
                k->direction = rnd.range(0, 3);
                k->height = rnd.range(1.0f, 3.0f);
                c = k;
                break;
            }
        }
        // 5 and 3 share no factor, so the triggers fall on all three shapes: 0 is a box, 10 a
        // sphere, 5 a capsule.
        c->isTrigger = i % 5 == 0;
        o.addComponent<PairLog>(&stays, &enters);
        all.push_back(c);
    }
    // Big volumes (a floor, a wide trigger, a long wall) cover many grid cells and are paired
    // another way; they must meet each other and everything else.
    struct Big {
        Vec3 pos, size;
        bool trigger;
    };
    // The floor's top is at y = 0, where the small shapes' centres begin. The wide trigger spans x
    // from -5 to 15 and the wall stands near x = -10, so these two meet the floor but not one
    // another.
    for (const Big& b : {Big{{0, -0.5f, 0}, {40, 1, 40}, false}, Big{{5, 1, 5}, {20, 2, 20}, true},
                         Big{{-10, 1, 0}, {1, 3, 35}, true}}) {
        Object& o = w.createObject("big");
        o.localPosition = b.pos;
        auto* c = o.addComponent<BoxCollider>();
        c->size = b.size;
        c->isTrigger = b.trigger;
        o.addComponent<PairLog>(&stays, &enters);
        all.push_back(c);
    }
    Physics& physics = w.system<Physics>();
    for (int frame = 0; frame < 4; ++frame) {
        // Must be computed before the step, from the same transforms and settings that the step is
        // about to read.
        std::set<Pair> expected = bruteForce(all);
        stays.clear();
        enters.clear();
        physics.step(0.02f);
        // The sets below hide a pair counted twice; this count does not.
        EXPECT_EQ(physics.contactCount(), expected.size()) << "frame " << frame;
        // A new contact reports an enter and a continuing one a stay, so only both sets together
        // give all the current contacts.
        std::set<Pair> seen = enters;
        seen.insert(stays.begin(), stays.end());
        EXPECT_EQ(seen, expected) << "frame " << frame;
        // Shuffle a third of them for the next step; of the others, change the collider of a
        // few in place (what a pair test reads besides the transform), so that pairs of still
        // colliders are checked against the brute force too.
        for (size_t i = 0; i < all.size(); i += 3)
            all[i]->object().localPosition +=
                Vec3{rnd.range(-1.0f, 1.0f), 0, rnd.range(-1.0f, 1.0f)};
        // Index 400, the floor, is among these (1 + 57 * 7), so it switches between solid and
        // trigger, and with that its partners change from triggers only to everything it touches.
        for (size_t i = 1; i < all.size(); i += 7) all[i]->isTrigger = !all[i]->isTrigger;
        for (size_t i = 2; i < all.size(); i += 9) {
            if (auto* b = dynamic_cast<BoxCollider*>(all[i]))
                b->size = b->size * rnd.range(0.5f, 1.5f);
            else if (auto* sp = dynamic_cast<SphereCollider*>(all[i]))
                sp->radius = rnd.range(0.2f, 1.2f);
            else
                all[i]->center = {rnd.range(-0.5f, 0.5f), 0, rnd.range(-0.5f, 0.5f)};
        }
    }
}

// The pad ends at x = 1 and the ball starts at 1.2 - 0.5 = 0.7, so they overlap from the start.
// Neither moves afterwards, so a contact kept merely because the transforms are unchanged would
// fail every case but the first.
TEST(BroadPhase, AStillPairKeepsItsContactUntilWhatItsTestReadsChanges) {
    enum class Change { Nothing, LayerMatrix, ObjectLayer, BodyOnTheirParent, ColliderSize };
    struct Case {
        const char* name;
        Change change;
    };
    for (const Case tc :
         {Case{"nothing", Change::Nothing}, Case{"layer matrix", Change::LayerMatrix},
          Case{"object layer", Change::ObjectLayer},
          Case{"a body on their parent", Change::BodyOnTheirParent},
          Case{"collider size", Change::ColliderSize}}) {
        SCOPED_TRACE(tc.name);
        World w;
        std::set<Pair> stays, enters;
        Object& parent = w.createObject("Parent");
        Object& pad = w.createObject("Pad", &parent);
        auto* box = pad.addComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
        Object& ball = w.createObject("Ball", &parent);
        ball.localPosition = Vec3{1.2f, 0, 0};
        ball.addComponent<SphereCollider>()->radius = 0.5f;
        ball.addComponent<PairLog>(&stays, &enters);
        Physics& physics = w.system<Physics>();
        // Set before the first steps, so that in the object layer case the ball's new layer is the
        // only thing that changes later. Both objects start on layer 0, which this leaves alone.
        physics.setLayerCollision(0, 9, false);
        for (int i = 0; i < 3; ++i) physics.step(0.02f);
        // Without an established contact, the cases expecting zero would pass without testing
        // anything.
        ASSERT_EQ(physics.contactCount(), 1u);
        switch (tc.change) {
            case Change::Nothing:
                break;
            case Change::LayerMatrix:
                physics.setLayerCollision(0, 0, false);
                break;
            case Change::ObjectLayer:
                ball.layer = 9;
                break;
            case Change::BodyOnTheirParent:
                // Both colliders now belong to the same body through their parent, and colliders
                // of one body make no contact with each other.
                parent.addComponent<Rigidbody>()->isKinematic = true;
                break;
            case Change::ColliderSize:
                box->size = {1, 1, 1};  // now ends at x = 0.5; the ball starts at 0.7
                break;
        }
        // More than one step, so that a dropped contact must also stay away and an unchanged one
        // must persist.
        for (int i = 0; i < 2; ++i) physics.step(0.02f);
        EXPECT_EQ(physics.contactCount(), tc.change == Change::Nothing ? 1u : 0u);
    }
}

}  // namespace physicstest
