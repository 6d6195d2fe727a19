// Life-cycle hooks of components: which hooks run, in what order, and for whom.
#include <gtest/gtest.h>

#include "tests/engine/core/Probe.h"

using bhtest::Hook;
using bhtest::HookProbe;
using bhtest::Journal;
using Lines = std::vector<std::string>;

namespace {
// One physics step per frame keeps the journals of a frame short and fixed.
constexpr double kStepFrame = 0.02;
}  // namespace

// Builds small worlds, attaches probes that write their hooks into a journal, and compares the
// journal with the expected order. A component added to an active object wakes and is enabled at
// once; Start waits for a frame to reach it and comes before its per-frame hooks. Inactive objects
// and construction scopes hold the first hooks back, and destroy takes effect at the end of the
// frame. Many tests clear the journal after setup, so that the lines compared come from the step
// under test.
TEST(Lifecycle, AddingToAnActiveObjectRunsAwakeAndOnEnableAtOnce) {
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    auto* a = o.addComponent<HookProbe>(j, "a");
    EXPECT_EQ(j.lines, (Lines{"a:Awake", "a:OnEnable"}));
    EXPECT_TRUE(a->isActiveAndEnabled());
    EXPECT_FALSE(a->hasStarted());
}

TEST(Lifecycle, AFrameRunsHooksAndPhasesInOrder) {
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    o.addComponent<HookProbe>(j, "a");
    o.addComponent<HookProbe>(j, "b");
    bhtest::journalPhase(w, j, bh::Phase::Input, "Input");
    bhtest::journalPhase(w, j, bh::Phase::Physics, "Physics");
    bhtest::journalPhase(w, j, bh::Phase::PhysicsLate, "PhysicsLate");
    bhtest::journalPhase(w, j, bh::Phase::Frame, "Frame");
    bhtest::journalPhase(w, j, bh::Phase::Tween, "Tween");
    bhtest::journalPhase(w, j, bh::Phase::Render, "Render");
    bhtest::journalPhase(w, j, bh::Phase::EndOfFrame, "EndOfFrame");
    j.clear();

    // The frame lasts exactly one physics step, so each FixedUpdate line appears once; both probes
    // finish a hook before the next hook begins.
    w.tick(kStepFrame);
    EXPECT_EQ(j.lines, (Lines{"phase:Input", "a:Start", "b:Start", "a:FixedUpdate", "b:FixedUpdate",
                              "phase:Physics", "phase:PhysicsLate", "a:Update", "b:Update",
                              "phase:Frame", "phase:Tween", "a:LateUpdate", "b:LateUpdate",
                              "phase:Render", "phase:EndOfFrame"}));

    j.clear();
    w.tick(kStepFrame);
    EXPECT_EQ(j.count("a:Start"), 0u) << "Start runs once";
    EXPECT_EQ(j.lines.size(), 13u);
}

TEST(Lifecycle, StartRunsOnceBeforeTheFirstFrameHookWhereverTheComponentIsAdded) {
    struct Case {
        const char* name;
        Hook hostHook;  // Hook::Count: added from an end-of-frame phase hook instead
    };
    const Case cases[] = {{"Start", Hook::Start},
                          {"FixedUpdate", Hook::FixedUpdate},
                          {"Update", Hook::Update},
                          {"LateUpdate", Hook::LateUpdate},
                          {"EndOfFrame", Hook::Count}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        bh::World w;
        auto& o = w.createObject("o");
        bool added = false;
        auto add = [&] {
            // Host hooks fire again in later frames, so the flag limits this to one new component.
            if (added) return;
            added = true;
            j.add("host:adds");
            o.addComponent<HookProbe>(j, "n");
        };
        auto* host = o.addComponent<HookProbe>(j, "host");
        // Silences the host's own journal lines; its actions still run, since fire checks them
        // apart from the quiet flags.
        host->only({});
        // Hook::Count is one past the probe's action slots, so it must never be passed to on.
        if (c.hostHook == Hook::Count) {
            w.addHook(bh::Phase::EndOfFrame, 0, add);
        } else {
            host->on(c.hostHook, [&](HookProbe&) { add(); });
        }
        // A component added at the end of the first frame can only start in a later one, so one
        // tick would not be enough.
        w.tick(kStepFrame);
        w.tick(kStepFrame);
        w.tick(kStepFrame);

        Lines n = j.of("n");
        ASSERT_GE(n.size(), 3u);
        EXPECT_EQ(j.lines[j.indexOf("host:adds") + 1], "n:Awake") << "Awake at once";
        EXPECT_EQ(n[0], "Awake");
        EXPECT_EQ(n[1], "OnEnable");
        EXPECT_EQ(n[2], "Start") << "nothing per-frame before Start";
        EXPECT_EQ(j.count("n:Start"), 1u);
        EXPECT_GE(j.count("n:Update"), 1u);
    }
}

TEST(Lifecycle, ComponentsOfAnInactiveObjectWaitUntilItIsActivated) {
    Journal j;
    bh::World w;
    auto& parent = w.createObject("parent");
    // Set before the child and its component exist, so nothing has woken yet.
    parent.setActive(false);
    auto& child = w.createObject("child", &parent);
    auto* c = child.addComponent<HookProbe>(j, "c");
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    w.tick(kStepFrame);
    w.tick(kStepFrame);
    // The message is built only when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(j.lines.empty()) << j.lines.front();

    parent.setActive(true);
    EXPECT_EQ(j.lines, (Lines{"c:Awake", "c:OnEnable"}));
    EXPECT_TRUE(c->isActiveAndEnabled());
    j.clear();
    w.tick(kStepFrame);
    EXPECT_EQ(j.lines, (Lines{"c:Start", "c:FixedUpdate", "c:Update", "c:LateUpdate"}));
}

TEST(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationEnablesItAgain) {
    Journal j;
    bh::World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    auto& g = w.createObject("g", &c);
    auto& off = w.createObject("off", &p);  // inactive by itself throughout
    off.setActive(false);
    p.addComponent<HookProbe>(j, "p");
    c.addComponent<HookProbe>(j, "c");
    g.addComponent<HookProbe>(j, "g");
    auto* offProbe = off.addComponent<HookProbe>(j, "off");
    w.tick(kStepFrame);
    j.clear();

    p.setActive(false);
    EXPECT_EQ(j.lines, (Lines{"p:OnDisable", "c:OnDisable", "g:OnDisable"}));
    EXPECT_FALSE(g.activeInHierarchy());
    // The object's own flag stays set; only the state combined with its parents has changed.
    EXPECT_TRUE(g.activeSelf());
    j.clear();
    w.tick(kStepFrame);
    EXPECT_TRUE(j.lines.empty()) << "inactive objects get no hooks";

    p.setActive(true);
    EXPECT_EQ(j.lines, (Lines{"p:OnEnable", "c:OnEnable", "g:OnEnable"}));
    j.clear();
    w.tick(kStepFrame);
    EXPECT_EQ(j.count("p:Awake") + j.count("p:Start") + j.count("g:Awake") + j.count("g:Start"), 0u)
        << "Awake and Start run once in a component's life";
    EXPECT_EQ(j.count("g:Update"), 1u);
    // Its own flag is still off, so switching the parent back on does not wake it.
    EXPECT_TRUE(j.of("off").empty());
    EXPECT_FALSE(offProbe->isActiveAndEnabled());
}

TEST(Lifecycle, DeactivatingAChildLeavesTheParentRunning) {
    Journal j;
    bh::World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    p.addComponent<HookProbe>(j, "p")->only({Hook::Update, Hook::OnDisable});
    c.addComponent<HookProbe>(j, "c")->only({Hook::Update, Hook::OnDisable});
    // Awake and OnEnable were written before only took effect, as addComponent runs them at once.
    j.clear();
    c.setActive(false);
    w.tick(kStepFrame);
    EXPECT_EQ(j.lines, (Lines{"c:OnDisable", "p:Update"}));
}

TEST(Lifecycle, DisablingAComponentStopsItsFrameHooksOnly) {
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    auto* a = o.addComponent<HookProbe>(j, "a");
    auto* b = o.addComponent<HookProbe>(j, "b");
    w.tick(kStepFrame);
    j.clear();

    a->setEnabled(false);
    EXPECT_EQ(j.lines, (Lines{"a:OnDisable"}));
    EXPECT_FALSE(a->isActiveAndEnabled());
    j.clear();
    w.tick(kStepFrame);
    EXPECT_TRUE(j.of("a").empty());
    // b shares the object with a and keeps running, so the object itself is still active.
    EXPECT_FALSE(j.of("b").empty());

    a->setEnabled(true);
    EXPECT_EQ(j.of("a"), (Lines{"OnEnable"}));
    EXPECT_TRUE(b->isActiveAndEnabled());
}

TEST(Lifecycle, AComponentEnabledOnlyLaterStartsThen) {
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    // Without the scope addComponent would run Awake and OnEnable at once, before setEnabled could
    // turn the component off.
    w.beginConstruction();
    auto* a = o.addComponent<HookProbe>(j, "a");
    a->setEnabled(false);
    w.endConstruction(&o);
    EXPECT_EQ(j.lines, (Lines{"a:Awake"})) << "a disabled component is still created";
    w.tick(kStepFrame);
    EXPECT_FALSE(a->hasStarted());

    a->setEnabled(true);
    w.tick(kStepFrame);
    // OnEnable comes from setEnabled itself, Start and the rest from the tick.
    EXPECT_EQ(j.lines, (Lines{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update",
                              "a:LateUpdate"}));
}

TEST(Lifecycle, ConstructionDefersHooksThenRunsThemInHierarchyOrder) {
    Journal j;
    bh::World w;
    w.beginConstruction();
    auto& root = w.createObject("root");
    auto& a = w.createObject("a", &root);
    auto& b = w.createObject("b", &root);
    auto& a1 = w.createObject("a1", &a);
    auto& off = w.createObject("off", &root);
    off.setActive(false);
    // Components added out of hierarchy order on purpose.
    b.addComponent<HookProbe>(j, "b");
    a1.addComponent<HookProbe>(j, "a1");
    off.addComponent<HookProbe>(j, "off");
    a.addComponent<HookProbe>(j, "a");
    root.addComponent<HookProbe>(j, "root1");
    root.addComponent<HookProbe>(j, "root2");

    w.beginConstruction();  // a nested scope, e.g. a template instanced inside a scene
    // b belongs to the outer scope and has not woken yet, so inner must not wake ahead of it.
    auto& inner = w.createObject("inner", &b);
    inner.addComponent<HookProbe>(j, "inner");
    w.endConstruction(&inner);
    EXPECT_TRUE(j.lines.empty()) << "hooks wait for the outermost scope";

    w.endConstruction(&root);
    // Parents come before children and a whole branch before the next sibling: a, then a1, then b
    // with inner. Each component gets Awake and OnEnable together before the next one wakes, and
    // root's two components keep the order they were added in. off is missing because it is
    // inactive.
    EXPECT_EQ(j.lines, (Lines{"root1:Awake", "root1:OnEnable", "root2:Awake", "root2:OnEnable",
                              "a:Awake", "a:OnEnable", "a1:Awake", "a1:OnEnable", "b:Awake",
                              "b:OnEnable", "inner:Awake", "inner:OnEnable"}));
    j.clear();
    // Its component missed the pass above, so activation gives it both first hooks now.
    off.setActive(true);
    EXPECT_EQ(j.lines, (Lines{"off:Awake", "off:OnEnable"}));
}

TEST(Lifecycle, ConstructionBringsUpEveryTreeBuiltInsideIt) {
    // Trees built in a scope but outside the root handed to the last endConstruction (a nested
    // scope's own root, or no root at all) still get their hooks when the outermost scope ends.
    Journal j;
    bh::World w;
    w.beginConstruction();
    auto& x = w.createObject("x");
    x.addComponent<HookProbe>(j, "x");
    w.beginConstruction();
    auto& y = w.createObject("y");
    y.addComponent<HookProbe>(j, "y");
    // y has no parent and lies outside x, so the last endConstruction is never told about it.
    w.endConstruction(&y);
    w.endConstruction(&x);
    EXPECT_EQ(j.lines, (Lines{"x:Awake", "x:OnEnable", "y:Awake", "y:OnEnable"}));

    j.clear();
    w.beginConstruction();
    auto& z = w.createObject("z");
    z.addComponent<HookProbe>(j, "z");
    w.endConstruction(nullptr);
    EXPECT_EQ(j.lines, (Lines{"z:Awake", "z:OnEnable"}));
}

TEST(Lifecycle, ActivationChangesDuringConstructionReachLiveComponents) {
    Journal j;
    bh::World w;
    auto& live = w.createObject("live");
    auto* probe = live.addComponent<HookProbe>(j, "live");
    probe->only({Hook::OnDisable, Hook::OnEnable, Hook::Update});
    w.tick(kStepFrame);
    j.clear();

    w.beginConstruction();
    auto& built = w.createObject("built");
    // Inside the scope, only is called before the hooks run, so it filters even the first ones.
    built.addComponent<HookProbe>(j, "built")->only({Hook::Awake});
    live.setActive(false);  // e.g. a loader hiding an object while it builds a level
    // The scope holds back first hooks, not changes to components that are already awake.
    EXPECT_EQ(j.lines, (Lines{"live:OnDisable"}));
    w.endConstruction(&built);
    w.tick(kStepFrame);
    EXPECT_EQ(j.lines, (Lines{"live:OnDisable", "built:Awake"}))
        << "an object deactivated during construction stops updating";

    j.clear();
    w.beginConstruction();
    live.setActive(true);
    // OnEnable also arrives before the scope ends.
    EXPECT_EQ(j.lines, (Lines{"live:OnEnable"}));
    w.endConstruction(nullptr);
}

TEST(Lifecycle, ReparentingUnderAnInactiveParentDisables) {
    Journal j;
    bh::World w;
    auto& shelf = w.createObject("shelf");
    shelf.setActive(false);
    auto& item = w.createObject("item");
    item.addComponent<HookProbe>(j, "item")->only({Hook::OnEnable, Hook::OnDisable});
    j.clear();
    // item's own flag is not touched; the inactive parent alone turns its component off, and
    // leaving that parent turns it on again.
    item.setParent(&shelf);
    EXPECT_EQ(j.lines, (Lines{"item:OnDisable"}));
    item.setParent(nullptr);
    EXPECT_EQ(j.lines, (Lines{"item:OnDisable", "item:OnEnable"}));
}

// OnDisable goes from parent to child, OnDestroy from child to parent, and both wait until after
// the EndOfFrame phase hooks.
TEST(Lifecycle, DestructionDisablesThenDestroysAtTheEndOfTheFrame) {
    Journal j;
    bh::World w;
    auto& p = w.createObject("p");
    auto& c = w.createObject("c", &p);
    auto* pp = p.addComponent<HookProbe>(j, "p");
    c.addComponent<HookProbe>(j, "c")->only({Hook::OnDisable, Hook::OnDestroy});
    pp->only({Hook::Update, Hook::LateUpdate, Hook::OnDisable, Hook::OnDestroy});
    // Calling destroy from inside the object's own Update must only mark it, since the probe is
    // still running and has LateUpdate to come.
    pp->on(Hook::Update, [&](HookProbe& self) { w.destroy(self.object()); });
    bhtest::journalPhase(w, j, bh::Phase::EndOfFrame, "EndOfFrame");
    j.clear();
    w.tick(kStepFrame);
    // Destruction waits for the end of the frame: LateUpdate still runs.
    EXPECT_EQ(j.lines, (Lines{"p:Update", "p:LateUpdate", "phase:EndOfFrame", "p:OnDisable",
                              "c:OnDisable", "c:OnDestroy", "p:OnDestroy"}));
    // The child counts too: destroying p took c with it.
    EXPECT_EQ(w.objectCount(), 0u);
}

TEST(Lifecycle, AComponentThatIsGoingNeverStarts) {
    // A second manager that removes its own object as it wakes, and everything of a scene that
    // a synchronous load replaced, would do their first-frame work on the scenes that stay.
    enum class How { Object, Parent, Scene, InAwake };
    for (How how : {How::Object, How::Parent, How::Scene, How::InAwake}) {
        SCOPED_TRACE(static_cast<int>(how));
        Journal j;
        bh::World w;
        bh::Scene& level = w.createScene("Level_01", 2);
        auto& p = w.createObject("p", nullptr, &level);
        auto& c = w.createObject("c", &p);
        HookProbe* probe = c.addComponent<HookProbe>(j, "c");
        // c already woke when it was added, so OnDestroy is due in every case although Start never
        // ran.
        probe->only({Hook::Start, Hook::Update, Hook::OnDestroy});
        if (how == How::Object) w.destroy(c);
        if (how == How::Parent) w.destroy(p);
        if (how == How::Scene) w.unloadScene(level);
        if (how == How::InAwake) {
            // The scope lets the self-destroying action be set before Awake runs; otherwise Awake
            // would be over before on is called.
            w.beginConstruction();
            auto& late = w.createObject("late", &p);
            late.addComponent<HookProbe>(j, "late")
                ->only({Hook::Awake, Hook::Start, Hook::OnDestroy})
                .on(Hook::Awake, [&](HookProbe& self) { w.destroy(self.object()); });
            w.endConstruction(&late);
            // Proves that the action had its chance to run, so the missing Start below means
            // something.
            EXPECT_EQ(j.count("late:Awake"), 1u);
            // Destroyed as well, so the checks on c hold for this case too.
            w.destroy(c);
        }
        w.tick(kStepFrame);
        EXPECT_EQ(j.count("c:Start"), 0u);
        EXPECT_EQ(j.count("late:Start"), 0u);
        EXPECT_EQ(j.count("c:OnDestroy"), 1u);
    }
}

// A component whose Awake never ran gets neither OnDisable nor OnDestroy.
TEST(Lifecycle, ANeverActivatedComponentIsDestroyedSilently) {
    Journal j;
    bh::World w;
    auto& o = w.createObject("o");
    o.setActive(false);
    o.addComponent<HookProbe>(j, "o");
    w.destroy(o);
    w.tick(kStepFrame);
    EXPECT_TRUE(j.lines.empty());
}

TEST(Lifecycle, PauseAndFocusReachEnabledComponentsOnly) {
    struct Listener : bh::Component {
        std::vector<std::string>* log;
        explicit Listener(std::vector<std::string>* l) : log(l) {}
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    };
    bh::World w;
    std::vector<std::string> on, off;
    auto& o = w.createObject("o");
    o.addComponent<Listener>(&on);
    // Enabled when added and turned off afterwards, so it is the current state that decides who
    // hears the calls.
    o.addComponent<Listener>(&off)->setEnabled(false);
    w.setApplicationPause(true);
    w.setApplicationFocus(false);
    w.setApplicationPause(false);
    EXPECT_EQ(on, (Lines{"pause", "blur", "resume"}));
    EXPECT_TRUE(off.empty());
}

TEST(Lifecycle, FrameHooksFollowChangesMadeInsideTheWalkPastLongRunsOfIdleComponents) {
    // A hundred objects, most of them put away (the way pooled objects wait): a walk passes
    // long runs of idle places, and what an Update turns on or off behind or ahead of it is
    // reached as before, also once the destroyed ones' places have been swept away.
    Journal j;
    bh::World w;
    std::vector<bh::Object*> objs;
    std::vector<HookProbe*> probes;
    for (int i = 0; i < 100; ++i) {
        // These pointers are kept while more objects are created, so objects must keep their
        // addresses.
        objs.push_back(&w.createObject("o" + std::to_string(i)));
        probes.push_back(
            &objs.back()->addComponent<HookProbe>(j, std::to_string(i))->only({Hook::Update}));
    }
    // Starts every probe, so the later walks hold no first-frame work.
    w.tick(kStepFrame);
    for (int i = 0; i < 90; ++i) objs[i]->setActive(false);
    objs[93]->setActive(false);
    // 91 runs in the middle of the walk: 3 lies behind it, 93 and 95 ahead. 93 is therefore still
    // reached in this frame, 95 is skipped, and 3 waits for the next frame.
    probes[91]->on(Hook::Update, [&](HookProbe&) {
        objs[3]->setActive(true);   // behind the walk: from the next frame
        objs[93]->setActive(true);  // ahead: this frame
        probes[95]->setEnabled(false);
    });
    j.clear();
    w.tick(kStepFrame);
    EXPECT_EQ(j.with(Hook::Update), (Lines{"90", "91", "92", "93", "94", "96", "97", "98", "99"}));
    // An empty action is skipped by fire, so the switches do not run again.
    probes[91]->on(Hook::Update, nullptr);
    // Marks 80 objects between 3 and 90; they are destroyed at the end of the next tick, so the
    // walk after that one no longer has them.
    for (int i = 10; i < 90; ++i) w.destroy(*objs[i]);
    j.clear();
    w.tick(kStepFrame);
    EXPECT_EQ(j.with(Hook::Update),
              (Lines{"3", "90", "91", "92", "93", "94", "96", "97", "98", "99"}));
    // 0 and 95 return to their old places in creation order rather than to the end, and 96 drops
    // out.
    objs[0]->setActive(true);
    probes[95]->setEnabled(true);
    probes[96]->setEnabled(false);
    j.clear();
    w.tick(kStepFrame);
    EXPECT_EQ(j.with(Hook::Update),
              (Lines{"0", "3", "90", "91", "92", "93", "94", "95", "97", "98", "99"}));
}
