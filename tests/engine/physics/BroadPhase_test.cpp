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
#include "engine/physics/SphereCollider.h"

// The physics tests name the engine's types without bh::, within a namespace of their own (the
// tests of a layer compile in shared batches, and a directive at file scope would reach the
// neighbours).
namespace physicstest {
using namespace bh;

namespace {

using Pair = std::pair<const Collider*, const Collider*>;

Pair ordered(const Collider* a, const Collider* b) {
    return a < b ? Pair{a, b} : Pair{b, a};
}

/// Collects the pairs each trigger callback reports during one step.
class PairLog : public Component {
  public:
    explicit PairLog(std::set<Pair>* stays, std::set<Pair>* enters)
        : stays_(stays), enters_(enters) {}
    void OnTriggerEnter(Collider& other) override { add(*enters_, other); }
    void OnTriggerStay(Collider& other) override { add(*stays_, other); }

  private:
    void add(std::set<Pair>& to, Collider& other) {
        to.insert(ordered(object().getComponent<Collider>(), &other));
    }
    std::set<Pair>* stays_;
    std::set<Pair>* enters_;
};

std::set<Pair> bruteForce(const std::vector<Collider*>& all) {
    std::set<Pair> out;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            const Collider* a = all[i];
            const Collider* b = all[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (overlap(a->worldShape(), b->worldShape())) out.insert(ordered(a, b));
        }
    return out;
}

}  // namespace

TEST(BroadPhase, FindsExactlyThePairsABruteForceSearchFinds) {
    World w;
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
        std::set<Pair> expected = bruteForce(all);
        stays.clear();
        enters.clear();
        physics.step(0.02f);
        EXPECT_EQ(physics.contactCount(), expected.size()) << "frame " << frame;
        std::set<Pair> seen = enters;
        seen.insert(stays.begin(), stays.end());
        EXPECT_EQ(seen, expected) << "frame " << frame;
        // Shuffle a third of them for the next step.
        for (size_t i = 0; i < all.size(); i += 3)
            all[i]->object().localPosition +=
                Vec3{rnd.range(-1.0f, 1.0f), 0, rnd.range(-1.0f, 1.0f)};
    }
}

}  // namespace physicstest
