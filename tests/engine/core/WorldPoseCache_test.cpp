// The cached world pose of an object: after any change to its own local transform, a parent's
// or a grandparent's, a new parent or a parent's destruction, a read gives what composing the
// chain afresh gives, to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using bh::Object;
using bh::Quat;
using bh::Vec3;

namespace {

// The chain composed from the locals, from the object up, as the engine always has.
Object::WorldPose fresh(const Object& o) {
    Object::WorldPose w{o.localPosition, o.localRotation, o.localScale};
    for (const Object* a = o.parent(); a; a = a->parent()) {
        w.position = a->localPosition + a->localRotation * bh::scale(a->localScale, w.position);
        w.rotation = a->localRotation * w.rotation;
        w.scale = bh::scale(w.scale, a->localScale);
    }
    return w;
}

template <class T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

::testing::AssertionResult upToDate(const Object& o) {
    const Object::WorldPose want = fresh(o);
    const Vec3 p = o.position(), s = o.lossyScale();
    const Quat q = o.rotation();
    if (sameBits(p, want.position) && sameBits(q, want.rotation) && sameBits(s, want.scale))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << o.name << ": position (" << p.x << ", " << p.y << ", " << p.z << "), want ("
           << want.position.x << ", " << want.position.y << ", " << want.position.z << ")";
}

// g -> p -> c, each turned, moved and scaled a little, every pose read once.
struct Chain {
    bh::World w;
    Object& g = w.createObject("g");
    Object& p = w.createObject("p", &g);
    Object& c = w.createObject("c", &p);
    Object& other = w.createObject("other");
    Chain() {
        g.localPosition = {1, 2, 3};
        g.localRotation = Quat::euler({0, 30, 0});
        p.localPosition = {0, 1, 2};
        p.localRotation = Quat::euler({10, 0, 20});
        p.localScale = {2, 2, 2};
        c.localPosition = {0.5f, 0, -1};
        other.localPosition = {-4, 0, 7};
        other.localRotation = Quat::euler({0, -60, 5});
        for (Object* o : {&g, &p, &c, &other}) (void)o->position();
    }
};

TEST(WorldPoseCache, EveryKindOfChangeReachesTheObjectAndItsChildren) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
    };
    const Case cases[] = {
        {"own position",
         [](Chain& k) {
             k.c.localPosition = {3, 3, 3};
         }},
        {"own rotation",
         [](Chain& k) {
             k.c.localRotation = Quat::euler({0, 0, 45});
         }},
        {"own scale",
         [](Chain& k) {
             k.c.localScale = {1, 4, 1};
         }},
        {"parent moved",
         [](Chain& k) {
             k.p.localPosition += Vec3{0, 0.25f, 0};
         }},
        {"parent turned",
         [](Chain& k) {
             k.p.localRotation = Quat::euler({0, 90, 0});
         }},
        {"parent scaled",
         [](Chain& k) {
             k.p.localScale = {1, 1, 3};
         }},
        {"grandparent moved",
         [](Chain& k) {
             k.g.localPosition -= Vec3{1, 0, 0};
         }},
        {"grandparent turned",
         [](Chain& k) {
             k.g.localRotation = Quat::euler({5, 5, 5});
         }},
        {"grandparent's world position set",
         [](Chain& k) {
             k.g.setPosition({9, 9, 9});
         }},
        {"parent's world rotation set",
         [](Chain& k) {
             k.p.setRotation(Quat::euler({0, 180, 0}));
         }},
        {"parent looks somewhere",
         [](Chain& k) {
             k.p.lookAt({0, 0, 50});
         }},
        {"parent's Euler angles set",
         [](Chain& k) {
             k.p.setLocalEulerAngles({0, 45, 0});
         }},
        {"grandparent copies another's fields",
         [](Chain& k) {
             k.g.localPosition = k.other.localPosition;
             k.g.localRotation = k.other.localRotation;
         }},
        {"a zero of another sign",
         [](Chain& k) {
             k.g.localPosition = {-0.0f, 2, 3};
         }},
        {"grandparent overwritten without a comparison",
         [](Chain& k) {
             k.g.localPosition.overwrite({4, 0, 4});
             k.g.localRotation.overwrite(Quat::euler({0, 0, 30}));
             k.g.localScale.overwrite({1, 2, 1});
         }},
        {"parent overwritten with its own values",
         [](Chain& k) {
             k.p.localPosition.overwrite(k.p.localPosition);
             k.p.localScale.overwrite(k.p.localScale);
         }},
        {"reparented keeping the world pose", [](Chain& k) { k.p.setParent(&k.other, true); }},
        {"reparented keeping the local pose", [](Chain& k) { k.p.setParent(&k.other, false); }},
        {"made a root keeping the local pose", [](Chain& k) { k.p.setParent(nullptr, false); }},
        {"parent deactivated", [](Chain& k) { k.p.setActive(false); }},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Chain k;
        const Vec3 otherBefore = k.other.position();
        cs.change(k);
        EXPECT_TRUE(upToDate(k.c));
        EXPECT_TRUE(upToDate(k.p));
        EXPECT_TRUE(upToDate(k.g));
        EXPECT_EQ(k.other.position(), otherBefore);
    }
}

TEST(WorldPoseCache, ReparentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    Chain k;
    const Vec3 world = k.c.position();
    const Vec3 local = k.c.localPosition;
    k.c.setParent(&k.other, true);
    EXPECT_TRUE(upToDate(k.c));
    EXPECT_LT(bh::distance(k.c.position(), world), 1e-4f);
    k.other.localPosition = {0, 10, 0};  // the new parent moves: the child follows it
    EXPECT_TRUE(upToDate(k.c));
    EXPECT_GT(k.c.position().y, world.y + 5);
    k.p.localPosition = {50, 50, 50};  // the old one no longer matters
    EXPECT_TRUE(upToDate(k.c));

    const Vec3 keptLocal = k.c.localPosition;
    k.c.setParent(&k.p, false);
    EXPECT_EQ(k.c.localPosition, keptLocal);
    EXPECT_TRUE(upToDate(k.c));
    EXPECT_NE(k.c.localPosition, local);
}

TEST(WorldPoseCache, AChildReadBeforeAndAfterItsParentMovesInOneFrame) {
    Chain k;
    std::vector<Vec3> seen;
    k.w.addHook(bh::Phase::Frame, 0, [&] {
        seen.push_back(k.c.position());
        k.p.localPosition += Vec3{1, 0, 0};
        seen.push_back(k.c.position());
        k.g.localRotation = k.g.localRotation * Quat::euler({0, 10, 0});
        seen.push_back(k.c.position());
        EXPECT_TRUE(upToDate(k.c));
    });
    k.w.tick(1.0f / 60);
    k.w.tick(1.0f / 60);
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 1; i < seen.size(); ++i) {
        if (i % 3 != 0)
            EXPECT_NE(seen[i], seen[i - 1]) << i;  // within a frame, after each change
        else
            EXPECT_EQ(seen[i], seen[i - 1]) << i;  // nothing moved between the frames
    }
}

TEST(WorldPoseCache, DestroyingTheMiddleOfAChain) {
    Chain k;
    Object& kept = k.w.createObject("kept", &k.p);
    kept.localPosition = {0, 0, 4};
    const Vec3 keptWorld = kept.position();
    const bh::Ref<Object> c(&k.c);
    k.w.destroy(k.p);
    // Until the end of the frame the doomed child still reads right, and still follows.
    k.g.localPosition = {0, 0, 0};
    EXPECT_TRUE(upToDate(k.c));
    // One child leaves the doomed parent first, keeping its world pose.
    kept.setParent(&k.g, true);
    EXPECT_TRUE(upToDate(kept));
    k.w.tick(1.0f / 60);
    EXPECT_FALSE(c);
    EXPECT_EQ(kept.parent(), &k.g);
    EXPECT_TRUE(upToDate(kept));
    EXPECT_GT(bh::distance(kept.position(), keptWorld), 0.5f);  // moved with g, before it left
    k.g.localRotation = Quat::euler({0, 90, 0});
    EXPECT_TRUE(upToDate(kept));
    // A new child of the grandparent, made where the old one was, reads right at once.
    Object& n = k.w.createObject("n", &k.g);
    n.localPosition = {1, 1, 1};
    EXPECT_TRUE(upToDate(n));
}

// Random changes and reads over a small forest: the invalidation stops at subtrees already out
// of date, which is only right if every read leaves the flags consistent.
TEST(WorldPoseCache, RandomChangesAndReadsAlwaysReadFresh) {
    bh::World w;
    bh::Random rng(11);
    std::vector<Object*> all;
    for (int i = 0; i < 12; ++i) {
        Object* parent = i < 3 ? nullptr : all[static_cast<size_t>(rng.range(0, i))];
        all.push_back(&w.createObject("o" + std::to_string(i), parent));
    }
    auto pick = [&] { return all[static_cast<size_t>(rng.range(0, 12))]; };
    auto v = [&] {
        return Vec3{rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f), rng.range(-3.0f, 3.0f)};
    };
    for (int step = 0; step < 4000; ++step) {
        Object& o = *pick();
        switch (rng.range(0, 7)) {
            case 0:
                o.localPosition = v();
                break;
            case 1:
                o.localRotation = Quat::euler(v() * 30.0f);
                break;
            case 2:
                o.localScale = Vec3{1, 1, 1} + v() * 0.1f;
                break;
            case 3:
                o.setPosition(v());
                break;
            case 4: {
                Object* np = rng.range(0, 4) == 0 ? nullptr : pick();
                o.setParent(np, rng.range(0, 2) == 0);
                break;
            }
            default:
                ASSERT_TRUE(upToDate(o)) << "step " << step;
        }
    }
    for (Object* o : all) EXPECT_TRUE(upToDate(*o));
}

}  // namespace
