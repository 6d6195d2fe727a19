// The engine context: two worlds in one process share no objects, handles, preferences, input or
// haptics, and the current context and world come back as worlds come and go.
#include "engine/core/Context.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HapticsState.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PrefStore.h"

namespace {

/// Runs the test's action in Update.
struct OnUpdate : bh::Component {
    std::function<void()> action;
    void Update() override {
        // Calling an empty std::function throws, so a component that was given no action does
        // nothing.
        if (action) action();
    }
};

/// What a component sees of the engine when its hooks run.
struct Seen {
    bh::World* world = nullptr;
    bh::Context* context = nullptr;
    float axis = 0;
    int cash = 0;
};

// Ticks the given world once and reports what a component's Update finds through the static
// accessors. The caller need not make that world current first, as the tick does so itself.
Seen seenDuringATick(bh::World& w) {
    Seen seen;
    auto* c = w.createObject("Watcher").addComponent<OnUpdate>();
    c->action = [&seen] {
        seen = {&bh::World::current(), &bh::Context::current(), bh::Input::GetAxis("Horizontal"),
                bh::PlayerPrefs::GetInt("Cash_pref")};
    };
    w.tick(1.0 / 60);
    w.destroy(c->object());
    // The action holds a reference to the local result, so the watcher has to be gone before
    // returning. destroy() alone only marks it; a later tick would then write to a dead variable.
    w.flushDestroyed();
    return seen;
}

}  // namespace

TEST(Context, TwoWorldsSeeOnlyTheirOwnObjects) {
    // The second world is the current one from here on, yet every call made on the first must
    // still act on the first.
    bh::World a(1), b(2);
    bh::Object& pa = a.createObject("Player");
    bh::Object& pb = b.createObject("Player");
    pa.addComponent<OnUpdate>();
    EXPECT_EQ(a.objectCount(), 1u);
    EXPECT_EQ(b.objectCount(), 1u);
    a.createScene("Level_01");
    b.createScene("Level_01");
    // Lands in the scene created just before it. Both worlds have a scene of that name, so the
    // path lookups below can differ only by the door.
    a.createObject("Door");
    EXPECT_NE(a.findByPath("Level_01/Door"), nullptr);
    EXPECT_EQ(b.findByPath("Level_01/Door"), nullptr);
    EXPECT_NE(a.findFirstObjectOfType<OnUpdate>(), nullptr);
    EXPECT_EQ(b.findFirstObjectOfType<OnUpdate>(), nullptr);
    std::vector<bh::Object*> inB;
    b.forEachObject([&](bh::Object& o) {
        inB.push_back(&o);
        return true;
    });
    EXPECT_EQ(inB, std::vector<bh::Object*>{&pb});
    EXPECT_NE(&pa.world(), &pb.world());
    // The one thing the two worlds do share: both contexts return the same registry object.
    EXPECT_EQ(&a.context().registry(), &b.context().registry()) << "registration is static data";
}

TEST(Context, AHandleResolvesInItsOwnContextWhicheverIsCurrent) {
    bh::World a;
    bh::Object& oa = a.createObject("Box");
    bh::Ref<bh::Object> ra(&oa);
    bh::Ref<OnUpdate> ca(oa.addComponent<OnUpdate>());
    bh::World b;  // b is current from here on
    bh::Object& ob = b.createObject("Box");
    bh::Ref<bh::Object> rb(&ob);
    ASSERT_EQ(&bh::Context::current(), &b.context());

    EXPECT_EQ(ra.get(), &oa) << "a's handle, read while b is current";
    EXPECT_EQ(ca->object().name, "Box");
    EXPECT_EQ(rb.get(), &ob);
    // Each object is the first of its world, so a comparison that left out the context could take
    // the two handles for equal.
    EXPECT_FALSE(ra == rb);
    {
        // Makes the first world current for this block only, then hands back to the second.
        bh::ContextScope inA(a);
        EXPECT_EQ(rb.get(), &ob) << "b's handle, read while a is current";
    }
    a.destroy(oa);
    // The second world is current during this flush, yet the object and component handles of the
    // first must both turn empty.
    a.flushDestroyed();
    EXPECT_FALSE(ra) << "gone with its object";
    EXPECT_FALSE(ca);
    EXPECT_EQ(rb.get(), &ob) << "b's object is untouched";
}

TEST(Context, AHandleOfAGoneWorldNeverNamesAnObjectOfALaterOne) {
    // Declared outside the block so that the handles outlive the world they point into.
    std::vector<bh::Ref<bh::Object>> stale;
    {
        bh::World gone;
        for (int i = 0; i < 16; ++i) stale.emplace_back(&gone.createObject("Old"));
    }
    // Testing a handle must work with its world gone, before any new world exists.
    for (auto& r : stale) EXPECT_FALSE(r);
    // A later world may take over the gone world's table; its objects reuse the freed slots.
    bh::World later;
    std::vector<bh::Object*> made;
    // 64 objects against 16 stale handles: far more than the freed slots, so reused slots are well
    // covered.
    for (int i = 0; i < 64; ++i) made.push_back(&later.createObject("New"));
    for (auto& r : stale) {
        EXPECT_FALSE(r);
        for (bh::Object* o : made) EXPECT_FALSE(r == o);
    }
}

TEST(Context, PreferencesInputAndHapticsBelongToTheirWorld) {
    bh::World a, b;
    a.system<bh::InputFrame>();
    b.system<bh::InputFrame>();
    {
        // The static calls below write to whichever context is current, so the scope is what sends
        // them to the first world.
        bh::ContextScope inA(a);
        bh::PlayerPrefs::SetInt("Cash_pref", 120);
        bh::Input::setJoystick(1, 0);
        bh::Input::setKey(bh::Key::Space, true);
        bh::Haptics::Play(bh::HapticImpact::Light);
        bh::Haptics::Play(bh::HapticImpact::Light);
    }
    // b is current again: none of it shows.
    EXPECT_FALSE(bh::PlayerPrefs::HasKey("Cash_pref"));
    EXPECT_EQ(bh::Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(bh::Input::GetKey(bh::Key::Space));
    EXPECT_EQ(bh::Haptics::playCount(bh::HapticImpact::Light), 0u);
    // The same key with another value: it must not overwrite the 120 stored in the first world.
    bh::PlayerPrefs::SetInt("Cash_pref", 5);

    // The second world is still current here, so the results show that the tick switched to the
    // first and its hooks saw that world's own input and preferences.
    Seen inA = seenDuringATick(a);
    EXPECT_EQ(inA.world, &a);
    EXPECT_EQ(inA.context, &a.context());
    EXPECT_EQ(inA.axis, 1.0f);
    EXPECT_EQ(inA.cash, 120);
    Seen inB = seenDuringATick(b);
    EXPECT_EQ(inB.world, &b);
    EXPECT_EQ(inB.axis, 0.0f);
    EXPECT_EQ(inB.cash, 5);

    // Reads through each context directly, so the result does not depend on which world is
    // current.
    EXPECT_EQ(a.context().prefs().GetInt("Cash_pref"), 120);
    EXPECT_EQ(b.context().prefs().GetInt("Cash_pref"), 5);
    EXPECT_EQ(a.context().haptics().playCount(bh::HapticImpact::Light), 2u);
    EXPECT_EQ(b.context().haptics().playCount(bh::HapticImpact::Light), 0u);
}

TEST(Context, TheCurrentWorldAndContextComeBackWhenTheLaterWorldGoes) {
    // A precondition: a context left over from elsewhere would also spoil the null checks at the
    // end.
    ASSERT_EQ(bh::Context::tryCurrent(), nullptr);
    auto a = std::make_unique<bh::World>();
    EXPECT_EQ(&bh::World::current(), a.get());
    EXPECT_EQ(&bh::Context::current(), &a->context());
    {
        bh::World b;
        EXPECT_EQ(&bh::World::current(), &b);
        EXPECT_EQ(&bh::Context::current(), &b.context());
        // Running a frame of a makes a current for that frame only.
        EXPECT_EQ(seenDuringATick(*a).world, a.get());
        EXPECT_EQ(&bh::World::current(), &b);
    }
    EXPECT_EQ(&bh::World::current(), a.get());
    EXPECT_EQ(&bh::Context::current(), &a->context());

    // Out of order: the earlier world goes first; the later one stays current.
    auto c = std::make_unique<bh::World>();
    // The later world must stay current, and when it goes too it must not bring back the earlier
    // one, which no longer exists.
    a.reset();
    EXPECT_EQ(&bh::World::current(), c.get());
    c.reset();
    EXPECT_EQ(bh::Context::tryCurrent(), nullptr);
    EXPECT_FALSE(bh::World::hasCurrent());
}

TEST(Context, WorldsOnTheApplicationsContextShareItAndHandItBack) {
    // A context becomes current by itself, with no world. It is declared before the worlds that
    // use it because it must outlive them.
    bh::Context app;
    EXPECT_EQ(&bh::Context::current(), &app);
    EXPECT_FALSE(bh::World::hasCurrent());
    bh::PlayerPrefs::SetInt("LevelPref", 2);
    {
        // Uses the given context instead of making its own, which is why the preference written
        // before it existed reads back as 2.
        bh::World game(app);
        EXPECT_EQ(&game.context(), &app);
        EXPECT_EQ(&bh::World::current(), &game);
        EXPECT_EQ(bh::PlayerPrefs::GetInt("LevelPref"), 2);
        bh::World test;  // a world of its own in between
        EXPECT_FALSE(test.context().prefs().HasKey("LevelPref"));
        // The other world is current at this point, so the tick has to switch to the application's
        // context and not just keep the current one.
        EXPECT_EQ(seenDuringATick(game).context, &app);
    }
    // The block destroyed its worlds in reverse order; the shared context survives them and is
    // current again.
    EXPECT_EQ(&bh::Context::current(), &app);
    EXPECT_FALSE(bh::World::hasCurrent());
}
