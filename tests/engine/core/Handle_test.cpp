// Handles (bh::Ref): weak references that read as absent once their target is destroyed.
#include <gtest/gtest.h>

#include "tests/engine/core/Probe.h"

using bhtest::HookProbe;
using bhtest::Journal;

namespace {
// Follows handles through destruction: a handle still reads its target after destroy, turns absent
// once the flush at the end of a frame or a direct flushDestroyed has run, and stays absent when a
// new object takes the same slot. Absent and never set are told apart by isNull.
struct HandleMarker : bh::Component {};
}  // namespace

TEST(Ref, ReadsAbsentAfterTheEndOfFrameFlushForTheObjectItsChildrenAndTheirComponents) {
    Journal j;
    bh::World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    auto& g = w.createObject("g", &c);
    bh::Ref<bh::Object> rp(&p), rc(&c), rg(&g);
    bh::Ref<HookProbe> probe(g.addComponent<HookProbe>(j, "g"));
    // A handle to a derived type converts to one of the base type and must turn absent with it.
    bh::Ref<bh::Component> asBase(probe);

    w.destroy(p);
    EXPECT_TRUE(rp && rc && rg && probe) << "destruction is deferred";
    EXPECT_TRUE(rp->isDestroyPending());
    w.tick(1.0 / 60);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rg);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(rg.get(), nullptr);
    EXPECT_FALSE(rg.isNull()) << "set once, absent now: not the same as never set";
}

TEST(Ref, AComponentDestroyedAloneLeavesItsObject) {
    bh::World w;
    auto& o = w.createObject("o");
    bh::Ref<HandleMarker> a(o.addComponent<HandleMarker>());
    bh::Ref<HandleMarker> b(o.addComponent<HandleMarker>());
    w.destroy(*a);
    w.tick(1.0 / 60);
    EXPECT_FALSE(a);
    ASSERT_TRUE(b);
    bh::Ref<bh::Object> ro(&o);
    EXPECT_TRUE(ro);
    ASSERT_EQ(o.components().size(), 1u);
    // With a gone, b is the sole entry, and its handle still leads to the same component.
    EXPECT_EQ(o.components()[0].get(), b.get());
    EXPECT_EQ(o.getComponent<HandleMarker>(), b.get());
}

TEST(Ref, AReusedSlotDoesNotReviveAnOldHandle) {
    bh::World w;
    auto& first = w.createObject("first");
    bh::Ref<bh::Object> old(&first);
    // Read now, because the reference to the object must not be used after the flush.
    const uint32_t slot = first.handleIndex();
    w.destroy(first);
    w.flushDestroyed();
    ASSERT_FALSE(old);

    // Make objects until one lands in the freed slot.
    bh::Object* reuser = nullptr;
    // Objects made here stay alive, so each try takes another slot until the freed one comes up;
    // 64 bounds the search.
    for (int i = 0; i < 64 && !reuser; ++i) {
        auto& o = w.createObject("new");
        if (o.handleIndex() == slot) reuser = &o;
    }
    ASSERT_NE(reuser, nullptr) << "the slot table reuses freed slots";
    EXPECT_FALSE(old) << "the old handle stays absent";
    EXPECT_EQ(old.get(), nullptr);
    bh::Ref<bh::Object> fresh(reuser);
    EXPECT_TRUE(fresh);
    // Both handles were made for the same slot, so the slot index alone cannot decide equality.
    EXPECT_FALSE(fresh == old);
}

TEST(Ref, NullAndComparison) {
    bh::World w;
    auto& o = w.createObject("o");
    bh::Ref<bh::Object> none, alsoNone(nullptr), a(&o), b(&o);
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == alsoNone);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == &o);
    EXPECT_EQ(&*a, &o);
    a.reset();
    EXPECT_TRUE(a.isNull());
}
