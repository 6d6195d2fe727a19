// Template instances with overrides, nested templates, instance-local ids and run-time copies.
#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataTest.h"

using namespace datatest;

namespace {
class TemplatesTest : public DataTest {
  protected:
    // ASSERT_TRUE returns from this helper, not from the test, and needs a function that returns
    // void.
    void loadKitchen() {
        auto r = bh::SceneLoader::load(world, "Kitchen");
        ASSERT_TRUE(r) << r.error();
    }
};
}  // namespace

TEST_F(TemplatesTest, InstancesCarryTheTemplateWithOverridesApplied) {
    loadKitchen();
    bh::Object* cooker = find("Kitchen/Restaurant/Cooker_1");
    ASSERT_NE(cooker, nullptr);
    EXPECT_EQ(cooker->tag, "Machine");
    EXPECT_EQ(cooker->localPosition, bh::Vec3(4, 0, 2));
    EXPECT_EQ(cooker->getComponent<SpecialHolder>()->capacity, 4);

    bh::Object* tray = find("Kitchen/Restaurant/Cooker_1/Tray");
    ASSERT_NE(tray, nullptr) << "the nested instance takes the name given in the outer template";
    EXPECT_EQ(tray->localPosition, bh::Vec3(0, 0, 1));
    EXPECT_EQ(tray->getComponent<Holder>()->capacity, 8) << "override by child path";
    EXPECT_EQ(cooker->getComponent<SpecialHolder>()->next.get(), tray->getComponent<Holder>());

    // The same Slot shows three sources: i32 keeps the template's 3, s comes from an override, and
    // target is an id written in an override, which is looked up among the scene's ids and not the
    // template's.
    Probe* slot = get<Probe>("Kitchen/Restaurant/Cooker_1/Tray/Slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->i32, 3) << "template value kept where not overridden";
    EXPECT_EQ(slot->s, "overridden");
    EXPECT_EQ(slot->target.get(), find("Kitchen/Counter")) << "override refers to the scene's ids";
    EXPECT_EQ(tray->getComponent<Holder>()->probe.get(), slot)
        << "ids inside a template are its own";

    EXPECT_FALSE(find("Kitchen/Restaurant/Cooker_1/Pad")->activeSelf());
    EXPECT_NE(find("Kitchen/Restaurant/Cooker_1/Extra"), nullptr) << "extra children are added";

    // The second instance is untouched by the first one's overrides, and its ids are separate.
    EXPECT_EQ(get<Holder>("Kitchen/Restaurant/Cooker_2/Tray")->capacity, 2);
    Probe* slot2 = get<Probe>("Kitchen/Restaurant/Cooker_2/Tray/Slot");
    EXPECT_EQ(slot2->s, "shelf");
    // This Slot refers to itself by an id from its template. Had the two instances shared ids, the
    // reference could have found the Slot of Cooker_1.
    EXPECT_EQ(slot2->target.get(), find("Kitchen/Restaurant/Cooker_2/Tray/Slot"));
    Probe* pad2 = get<Probe>("Kitchen/Restaurant/Cooker_2/Pad");
    EXPECT_EQ(pad2->target.get(), &slot2->object()) << "nested instance ids: \"tray/slot\"";
    EXPECT_EQ(pad2->holder.get(), get<Holder>("Kitchen/Restaurant/Cooker_2/Tray"));
}

TEST_F(TemplatesTest, TheSceneReachesIntoInstancesByInstanceIdPaths) {
    loadKitchen();
    Probe* counter = get<Probe>("Kitchen/Counter");
    // Cooker_1 and its tray are both instances, so this reference passes through two levels of ids
    // to reach the Slot.
    EXPECT_EQ(counter->target.get(), find("Kitchen/Restaurant/Cooker_1/Tray/Slot"));
    EXPECT_EQ(counter->holder.get(), get<Holder>("Kitchen/Restaurant/Cooker_1/Tray"));
    ASSERT_EQ(counter->targets.size(), 3u);
    EXPECT_EQ(counter->targets[0].get(), find("Kitchen/Restaurant/Cooker_2"));
    // next is a reference to Holder, yet it holds a SpecialHolder: a derived component satisfies
    // it.
    EXPECT_EQ(get<Holder>("Kitchen/Counter")->next.get(),
              get<SpecialHolder>("Kitchen/Restaurant/Cooker_2"))
        << "an instance id names the instance root";
}

TEST_F(TemplatesTest, BadTemplatesAreErrorsNamingTheirFile) {
    struct Case {
        const char* instance;
        const char* error;
    };
    // Which file an error names depends on where the bad text stands: a bad value inside BadField
    // names the template file and adds the scene being loaded, while a bad override value names
    // mem.scene.json. In overrides, an empty path means the instance's root, here Root/Shelf, and
    // "Slot" a child below it.
    const Case cases[] = {
        {R"({"template": "Missing", "name": "M"})", R"(unknown template "Missing")"},
        {R"({"template": "Loop"})", R"(template "Loop" instances itself)"},
        {R"({"template": "Broken"})",
         "fixtures/templates/Broken.template.json: bad JSON at line 4"},
        {R"({"template": "BadField", "name": "BF"})",
         R"(fixtures/templates/BadField.template.json: object "Root/BF/Inner" (template "BadField"), component "Probe", field "i32": expected an integer, got "lots" (while loading mem.scene.json))"},
        {R"({"template": "Shelf", "overrides": {"Nope": {"tag": "x"}}})",
         R"(override "Nope": the template has no such child)"},
        {R"({"template": "Shelf", "overrides": {"Slot": {"Holder": {"capacity": 1}}}})",
         R"(object "Root/Shelf/Slot", component "Holder": the object has no such component)"},
        {R"({"template": "Shelf", "overrides": {"": {"Holder": {"capacity": "big"}}}})",
         R"(mem.scene.json: object "Root/Shelf", component "Holder", field "capacity": expected an integer)"},
        {R"({"template": "Shelf", "colour": 1})", R"(unknown key "colour" in a template instance)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instance);
        size_t before = world.objectCount();
        auto r = load(R"({"objects": [{"name": "Root", "children": [)" + std::string(c.instance) +
                      "]}]}");
        ASSERT_FALSE(r);
        EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
        // Root itself is valid, yet it must not stay behind: a load that fails leaves the world's
        // object count as it was.
        EXPECT_EQ(world.objectCount(), before);
    }
    // The counter covers the cases together: a load that fails wakes no Probe.
    EXPECT_EQ(HookCounts::awake, 0);
}

TEST_F(TemplatesTest, InstantiateBuildsATemplateAtRunTime) {
    auto r = load(R"({"objects": [{"name": "Parent", "position": [10, 0, 0]}]})");
    ASSERT_TRUE(r) << r.error();
    bh::Object* parent = find("Mem/Parent");
    bh::Object* a = bh::instantiate(bh::Prefab("Shelf"), parent);
    // The position is in world space: with the parent at x = 10, b still ends at (1, 2, 3); taken
    // as local it would be at (11, 2, 3).
    bh::Object* b = bh::instantiate(bh::Prefab("Shelf"), parent, {1, 2, 3}, bh::Quat::identity());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->parent(), parent);
    EXPECT_EQ(b->position(), bh::Vec3(1, 2, 3));
    Probe* slotA = a->findChild("Slot")->getComponent<Probe>();
    Probe* slotB = b->findChild("Slot")->getComponent<Probe>();
    EXPECT_EQ(slotA->target.get(), a->findChild("Slot"));
    EXPECT_EQ(slotB->target.get(), b->findChild("Slot")) << "each copy's ids are its own";
    // awakeI32 starts at -1 and is copied from i32 in Awake, so 3 shows the order.
    EXPECT_EQ(slotA->awakeI32, 3) << "Awake runs after the fields are set";
    // One Probe woke in each of the two copies; Parent has none.
    EXPECT_EQ(HookCounts::awake, 2);

    size_t before = world.objectCount();
    // A template that fails to build gives null at run time, with no half-built copy left in the
    // world.
    EXPECT_EQ(bh::instantiate(bh::Prefab("BadField"), parent), nullptr);
    EXPECT_EQ(bh::instantiate(bh::Prefab("Missing"), parent), nullptr);
    EXPECT_EQ(world.objectCount(), before);
}
