// Deferred destruction: what happens when, and what may be destroyed from where.
#include <gtest/gtest.h>

#include "tests/engine/core/Probe.h"

using bhtest::Hook;
using bhtest::HookProbe;
using bhtest::Journal;
using Lines = std::vector<std::string>;

namespace {
// A component without hooks, for tests that need only its presence or its weight in the component
// lists.
struct Marker : bh::Component {};
constexpr double kFrame = 1.0 / 60;
}  // namespace

TEST(Destruction, WaitsForTheEndOfTheFrame) {
    // Declared before the world so that it outlives it: components still alive when the world goes
    // get their OnDestroy then, and the probes write to the journal.
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    o.addComponent<Marker>();
    // Noted inside the hook, because after the tick the object is gone and the moment can no
    // longer be observed.
    bool seenInLateUpdate = false;
    auto& watcher = w.createObject("watcher");
    auto* probe = watcher.addComponent<HookProbe>(j, "w");
    probe->on(Hook::Update, [&](HookProbe&) { w.destroy(o); });
    probe->on(Hook::LateUpdate, [&](HookProbe&) {
        // LateUpdate follows Update in the same tick, so the object is still found after its
        // destruction was requested. An object created without a scene is found under
        // DontDestroyOnLoad.
        seenInLateUpdate = w.findByPath("DontDestroyOnLoad/o") != nullptr;
    });
    w.tick(kFrame);
    EXPECT_TRUE(seenInLateUpdate);
    EXPECT_EQ(w.findByPath("DontDestroyOnLoad/o"), nullptr);
    // Only the watcher is left.
    EXPECT_EQ(w.objectCount(), 1u);
}

TEST(Destruction, DestroyRequestedFromOnDestroyHappensInTheSameFlush) {
    Journal j;
    bh::World w;
    auto& a = w.createObject("a");
    auto& b = w.createObject("b");
    auto& c = w.createObject("c");
    // Starts a chain: a's hook asks for b, and b's hook asks for c. One tick must carry it to the
    // end, so the flush has to take in requests made while it runs.
    a.addComponent<HookProbe>(j, "a")->on(Hook::OnDestroy, [&](HookProbe&) { w.destroy(b); });
    b.addComponent<HookProbe>(j, "b")->on(Hook::OnDestroy, [&](HookProbe&) {
        w.destroy(c);
        w.destroy(b);  // again: harmless
    });
    bh::Ref<bh::Object> rc(&c);
    w.destroy(a);
    w.tick(kFrame);
    EXPECT_FALSE(rc);
    EXPECT_EQ(w.objectCount(), 0u);
    // The object asked for its own destruction from inside its OnDestroy, and the hook must not
    // run a second time.
    EXPECT_EQ(j.count("b:OnDestroy"), 1u);
}

TEST(Destruction, DestroyingDuringUpdateIsSafeForTheRestOfTheLoop) {
    Journal j;
    bh::World w;
    std::vector<bh::Object*> objs;
    for (int i = 0; i < 8; ++i) {
        auto& o = w.createObject("o" + std::to_string(i));
        o.addComponent<HookProbe>(j, std::to_string(i))->only({Hook::Update, Hook::OnDestroy});
        objs.push_back(&o);
    }
    // The third destroys itself, an earlier and a later object, and adds components enough to
    // grow every list the loop walks.
    objs[2]->getComponent<HookProbe>()->on(Hook::Update, [&](HookProbe& self) {
        w.destroy(self.object());
        w.destroy(*objs[0]);
        w.destroy(*objs[6]);
        // Its own component is requested on top of the object that holds it, so the same component
        // is due to go by two routes.
        w.destroy(*self.object().getComponent<HookProbe>());
        for (int i = 0; i < 100; ++i) w.createObject("extra").addComponent<Marker>();
    });
    j.clear();
    w.tick(kFrame);
    // Deferred: everything updates this frame, then the three go.
    EXPECT_EQ(j.with(Hook::Update), (Lines{"0", "1", "2", "3", "4", "5", "6", "7"}));
    // Three objects, three calls: the component requested twice still gets one OnDestroy.
    EXPECT_EQ(j.with(Hook::OnDestroy).size(), 3u);
    // 8 objects, less the 3 destroyed, plus the 100 extras.
    EXPECT_EQ(w.objectCount(), 105u);
    j.clear();
    w.tick(kFrame);
    // The survivors keep their original order, with 0, 2 and 6 missing.
    EXPECT_EQ(j.with(Hook::Update), (Lines{"1", "3", "4", "5", "7"}));
}

TEST(Destruction, ImmediateSceneUnloadDuringUpdateDoesNotSkipOthers) {
    Journal j;
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& keep = w.createScene("Game", 1);
    // Many components, created before the one that unloads, go in the middle of the loop.
    for (int i = 0; i < 200; ++i) w.createObject("doomed", nullptr, &level).addComponent<Marker>();
    auto* first = w.createObject("first", nullptr, &keep).addComponent<HookProbe>(j, "first");
    for (int i = 0; i < 20; ++i)
        w.createObject("after", nullptr, &keep)
            .addComponent<HookProbe>(j, "after" + std::to_string(i))
            ->only({Hook::Update});
    first->only({Hook::Update});
    // The true asks for the unload at once instead of at the end of the frame, so 200 objects
    // disappear while Update is still being run.
    first->on(Hook::Update, [&](HookProbe&) { w.unloadScene(level, true); });
    j.clear();
    w.tick(kFrame);
    // The unloading probe and the 20 after it: each updates once in the very frame of the unload.
    EXPECT_EQ(j.with(Hook::Update).size(), 21u);
    EXPECT_EQ(w.findScene("Level_01"), nullptr);
    EXPECT_EQ(w.objectCount(), 21u);
}

TEST(Destruction, UnloadingASceneDestroysItsObjectsAtTheEndOfTheFrame) {
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& o = w.createObject("o", nullptr, &level);
    bh::Ref<bh::Object> ro(&o);
    // Without the second argument the unload is split: the name is free at once, while the objects
    // live on, with valid handles, until the tick ends.
    w.unloadScene(level);
    EXPECT_EQ(w.findScene("Level_01"), nullptr) << "the scene leaves the loaded list at once";
    EXPECT_TRUE(ro);
    w.tick(kFrame);
    EXPECT_FALSE(ro);
}

TEST(Destruction, NothingStaysBehindInAnUnloadedScene) {
    // A child moved to the root level of a scene that is going, and an object made there by a
    // dying object's hook, were never marked: no later load or unload could reach them again.
    Journal j;
    bh::World w;
    bh::Scene& level = w.createScene("Level_01", 2);
    auto& root = w.createObject("root", nullptr, &level);
    auto& child = w.createObject("child", &root);
    w.createObject("grandchild", &child).addComponent<HookProbe>(j, "grandchild");
    bh::Ref<bh::Object> late;
    root.addComponent<HookProbe>(j, "root")->on(Hook::OnDestroy, [&](HookProbe&) {
        // Creates an object in a scene that has already been unloaded. The scene must therefore
        // stay valid until the hooks of its objects have run.
        late = &w.createObject("late", nullptr, &level);
        late->addComponent<HookProbe>(j, "late");
    });
    bh::Ref<bh::Object> moved(&child);
    w.unloadScene(level);
    // Done after the unload: the child no longer hangs below the root, so destroying the root and
    // its children would not reach it or the grandchild.
    child.setParent(nullptr, true);
    w.tick(kFrame);
    EXPECT_FALSE(moved);
    // Not null shows that the hook ran and assigned the handle; the next check shows that the
    // object is gone. The second alone would also pass if the hook had never run.
    EXPECT_FALSE(late.isNull());
    EXPECT_FALSE(late);
    EXPECT_EQ(j.count("grandchild:OnDestroy"), 1u);
    EXPECT_EQ(j.count("late:OnDestroy"), 1u);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Destruction, DestroyingAChildAndItsParentInOneFrameIsSafe) {
    bh::World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    auto& sibling = w.createObject("s", &p);
    // The child is requested before its parent and the sibling after it, so both are reached
    // twice: on their own and through the parent. Each must be deleted once.
    w.destroy(c);
    w.destroy(p);
    w.destroy(sibling);
    w.tick(kFrame);
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Destruction, HooksThatChangeTheDyingObjectAreSafe) {
    // OnDisable and OnDestroy may add components to, or destroy parts of, the object going away.
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    auto& c = w.createObject("c", &o);
    o.addComponent<HookProbe>(j, "a")->on(Hook::OnDisable, [&](HookProbe& self) {
        // Sixteen additions are enough to make a component list grow and move while the object's
        // hooks are being called from it.
        for (int i = 0; i < 16; ++i) self.object().addComponent<Marker>();
    });
    o.addComponent<HookProbe>(j, "b")->on(Hook::OnDestroy, [&](HookProbe& self) {
        for (int i = 0; i < 16; ++i) self.object().addComponent<Marker>();
        // Asks for a probe of an object whose destruction is already under way; both probes must
        // still end with exactly one OnDestroy.
        w.destroy(*self.object().getComponent<HookProbe>());
    });
    // A child's hook asks for the parent that is taking it down, which must not start the parent's
    // destruction again.
    c.addComponent<HookProbe>(j, "c")->on(Hook::OnDestroy, [&](HookProbe&) { w.destroy(o); });
    w.destroy(o);
    w.tick(kFrame);
    EXPECT_EQ(w.objectCount(), 0u);
    EXPECT_EQ(j.count("a:OnDestroy"), 1u);
    EXPECT_EQ(j.count("b:OnDestroy"), 1u);
}

TEST(Destruction, TheWorldDestroysWhatIsLeft) {
    Journal j;
    {
        bh::World w;
        auto& level = w.createScene("Level_01", 2);
        w.createObject("a").addComponent<HookProbe>(j, "a");
        w.createObject("b", nullptr, &level).addComponent<HookProbe>(j, "b");
        // Drops what was journalled so far, so the counts below come only from the world's own
        // destruction; no tick ever runs here.
        j.clear();
    }
    // One object outside any scene and one inside a loaded scene: both get their OnDestroy.
    EXPECT_EQ(j.count("a:OnDestroy"), 1u);
    EXPECT_EQ(j.count("b:OnDestroy"), 1u);
}

TEST(Destruction, TheWorldDestroysWhatIsLeftInASceneItWasUnloading) {
    // The world going before the end of the frame: what stood in the unloaded scene was
    // leaked, not destroyed.
    Journal j;
    // Lives outside the block, so it can be read after the world has gone.
    bh::Ref<bh::Object> moved;
    {
        bh::World w;
        auto& level = w.createScene("Level_01", 2);
        auto& root = w.createObject("root", nullptr, &level);
        auto& child = w.createObject("child", &root);
        child.addComponent<HookProbe>(j, "child");
        w.unloadScene(level);
        // Moves the child away from the root once the scene is already unloading. With no tick to
        // follow, the world's destructor is all that is left to find and destroy it.
        child.setParent(nullptr);
        moved = &child;
        j.clear();
    }
    EXPECT_FALSE(moved);
    EXPECT_EQ(j.count("child:OnDestroy"), 1u);
}
