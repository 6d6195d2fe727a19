// Copies of live objects: every registered field copied, internal references remapped.
#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataTest.h"

using namespace datatest;

namespace {
// Adds nothing to DataTest but the suite name. The originals are loaded from scene text, then
// copied with bh::instantiate.
class InstantiateTest : public DataTest {};
}  // namespace

// The scene holds both kinds of reference: to things below "Orig", which the copy must point at
// its own counterparts, and to "Outside", which has no counterpart. They appear as plain fields,
// in a list, inside records and in a prefab.
TEST_F(InstantiateTest, CopiesFieldsAndRemapsReferencesInsideTheCopy) {
    auto r = load(R"({"objects": [
      {"id": "outside", "name": "Outside"},
      {"id": "orig", "name": "Orig", "tag": "Player", "layer": 3, "position": [1, 0, 0], "components": [
        {"type": "Holder", "id": "holder", "fields": {"capacity": 7, "probe": {"ref": "childProbe"}, "next": {"ref": "holder"}}}],
       "children": [
        {"id": "child", "name": "Child", "active": false, "components": [
          {"type": "Probe", "id": "childProbe", "enabled": false, "fields": {
            "i32": 9, "s": "copied", "fruits": ["Pear"],
            "target": {"ref": "orig"},
            "targets": [{"ref": "child"}, {"ref": "outside"}],
            "crates": [{"count": 2, "spot": {"ref": "child"}}, {"count": 3, "spot": {"ref": "outside"}}],
            "prefab": {"ref": "child"}}}
        ]}]}]})");
    ASSERT_TRUE(r) << r.error();
    bh::Object* orig = find("Mem/Orig");
    bh::Object* outside = find("Mem/Outside");
    // Added in code because the type is not in the registry, so a scene file cannot name it.
    orig->findChild("Child")->addComponent<Unregistered>();
    // Clears the counts of the set-up, so the check at the end sees the copy alone.
    HookCounts::reset();

    // The position passed here replaces the original's (1, 0, 0). The null parent makes the copy a
    // root.
    bh::Object* copy = bh::instantiate(*orig, nullptr, {5, 0, 0}, bh::Quat::identity());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, orig);
    EXPECT_EQ(copy->name, "Orig");
    EXPECT_EQ(copy->tag, "Player");
    EXPECT_EQ(copy->layer, 3);
    EXPECT_EQ(copy->position(), bh::Vec3(5, 0, 0));
    bh::Object* child = copy->findChild("Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->getComponent<Unregistered>(), nullptr)
        << "unregistered components are left out";

    auto* h = copy->getComponent<Holder>();
    auto* p = child->getComponent<Probe>();
    ASSERT_TRUE(h && p);
    EXPECT_EQ(h->capacity, 7);
    // The original's Holder points at the Probe on its child and at itself. In the copy both must
    // lead to the new components, here across two objects.
    EXPECT_EQ(h->probe.get(), p);
    EXPECT_EQ(h->next.get(), h);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->i32, 9);
    EXPECT_EQ(p->s, "copied");
    EXPECT_EQ(p->fruits, std::vector<Fruit>{Fruit::Pear});
    EXPECT_EQ(p->target.get(), copy);
    // The size is asserted first, because the lines below index into the list.
    ASSERT_EQ(p->targets.size(), 2u);
    EXPECT_EQ(p->targets[0].get(), child);
    EXPECT_EQ(p->targets[1].get(), outside) << "references outside the copy are kept";
    EXPECT_EQ(p->crates[0].spot.get(), child) << "records are remapped too";
    EXPECT_EQ(p->crates[1].spot.get(), outside);
    EXPECT_EQ(p->prefab.object.get(), child);

    // The original is untouched.
    auto* p0 = orig->findChild("Child")->getComponent<Probe>();
    // Remapping must write to the copy's fields only, so the original's references still lead to
    // itself.
    EXPECT_EQ(p0->target.get(), orig);
    EXPECT_EQ(orig->getComponent<Holder>()->next.get(), orig->getComponent<Holder>());
    EXPECT_EQ(HookCounts::awake, 0) << "the copied probe sits on an inactive child";
}

// The object is active this time, so Awake runs during the copy. The Probe notes what it sees
// there: 41 and a set target show that fields and references are filled in before the hook.
TEST_F(InstantiateTest, AwakeSeesCopiedFields) {
    auto r = load(R"({"objects": [{"id": "a", "name": "A", "components": [
        {"type": "Probe", "fields": {"i32": 41, "target": {"ref": "a"}}}]}]})");
    ASSERT_TRUE(r) << r.error();
    HookCounts::reset();
    bh::Object* copy = bh::instantiate(*find("Mem/A"));
    ASSERT_NE(copy, nullptr);
    Probe* p = copy->getComponent<Probe>();
    EXPECT_EQ(HookCounts::awake, 1);
    EXPECT_EQ(p->awakeI32, 41);
    EXPECT_TRUE(p->awakeHadTarget);
    EXPECT_EQ(p->target.get(), copy);
}

// The source is also the parent of its copy, so its list of children grows by the copy itself. The
// copy must hold B alone, not a copy of itself, and A ends up with two children: B and the copy.
TEST_F(InstantiateTest, CopyUnderItselfMakesOneCopy) {
    auto r = load(R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})");
    ASSERT_TRUE(r) << r.error();
    bh::Object* a = find("Mem/A");
    bh::Object* copy = bh::instantiate(*a, a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), a);
    EXPECT_EQ(copy->children().size(), 1u);
    EXPECT_EQ(a->children().size(), 2u);
}

// A prefab field can refer to a live object of the scene by id instead of a template.
// Instantiating it then copies that object with its field values.
TEST_F(InstantiateTest, PrefabOfALiveObjectCopiesIt) {
    auto r = load(
        R"({"objects": [{"id": "src", "name": "Src", "components": [{"type": "Holder", "fields": {"capacity": 3}}]},
        {"name": "User", "components": [{"type": "Probe", "fields": {"prefab": {"ref": "src"}}}]}]})");
    ASSERT_TRUE(r) << r.error();
    bh::Object* copy = bh::instantiate(get<Probe>("Mem/User")->prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<Holder>()->capacity, 3);
    // An empty prefab makes nothing and gives null, so callers have to check the result.
    EXPECT_EQ(bh::instantiate(bh::Prefab{}), nullptr);
}
