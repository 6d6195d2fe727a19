// References between objects and components by id, resolved before any Awake runs.
#include "tests/engine/data/DataTest.h"

using namespace datatest;

namespace {
// Adds nothing to DataTest but the suite name. Ids exist only in the scene text, so the tests find
// the loaded objects by path and compare addresses.
class ReferencesTest : public DataTest {};
}  // namespace

// A comes first but refers to B and its components, which are read later, so references can be
// resolved only once the whole file has been read. A SpecialHolder is also a Holder, which gives B
// two components that would fit "holder"; the order in the file decides.
TEST_F(ReferencesTest, ResolvesObjectsAndComponentsInAnyOrder) {
    auto r = load(R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "fields": {
          "i32": 5,
          "target": {"ref": "b"},
          "holder": {"ref": "b"},
          "targets": [{"ref": "b"}, {"ref": "special"}, null]}}]},
      {"id": "b", "name": "B", "components": [
          {"type": "Holder", "id": "plain", "fields": {"next": {"ref": "special"}}},
          {"type": "SpecialHolder", "id": "special", "fields": {"next": {"ref": "b", "component": "SpecialHolder"}}}]}
    ]})");
    ASSERT_TRUE(r) << r.error();
    Probe* a = get<Probe>("Mem/A");
    bh::Object* b = find("Mem/B");
    auto* plain = b->getComponent<Holder>();
    auto* special = b->getComponent<SpecialHolder>();
    EXPECT_EQ(a->target.get(), b);
    EXPECT_EQ(a->holder.get(), plain) << "{ref: object} takes the first component of the type";
    EXPECT_EQ(plain->next.get(), special) << "a component id names that component";
    EXPECT_EQ(special->next.get(), special) << "{ref, component} takes the first of that type";
    // The null entry keeps its place in the list, so there are three entries and the last one is
    // an empty reference.
    ASSERT_EQ(a->targets.size(), 3u);
    EXPECT_EQ(a->targets[1].get(), b) << "a component id in an object reference names its object";
    EXPECT_TRUE(a->targets[2].isNull());
    // Awake ran after every field was set.
    EXPECT_EQ(a->awakeI32, 5);
    EXPECT_TRUE(a->awakeHadTarget);
}

// Here the ids mostly exist, but what they name does not fit the field. Each way of failing has
// its own reason in the message.
TEST_F(ReferencesTest, RefusesReferencesThatDoNotFit) {
    struct Case {
        const char* fields;
        const char* reason;
    };
    // The same target gives different errors: a bare reference to "plainObject" fails because the
    // field needs a Holder, while one with "component" fails because that component was asked for
    // by name. "probeComp" names a component directly, so its own type is what does not fit.
    const Case cases[] = {
        {R"("target": {"ref": "ghost"})", R"(field "target": dangling reference "ghost")"},
        {R"("holder": {"ref": "plainObject"})", "names an object with no Holder"},
        {R"("holder": {"ref": "probeComp"})", "is a Probe, not a Holder"},
        {R"("holder": {"ref": "plainObject", "component": "Holder"})",
         R"(object "plainObject" has no component Holder)"},
        {R"("holder": {"ref": "self", "component": "Nonsense"})",
         R"(unknown component type "Nonsense")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Each case is a whole "name": value pair, pasted into the fields of the Probe on Self.
        // Plain has no components at all.
        std::string text = R"({"objects": [{"id": "plainObject", "name": "Plain"},
            {"id": "self", "name": "Self", "components": [{"type": "Probe", "id": "probeComp",
             "fields": {)" +
                           std::string(c.fields) + "}}]}]}";
        size_t before = world.objectCount();
        auto r = load(text);
        ASSERT_FALSE(r);
        // The error must name the object that holds the reference, not the one it points at.
        EXPECT_NE(r.error().find(R"(object "Self", component "Probe")"), std::string::npos)
            << r.error();
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
        EXPECT_EQ(world.objectCount(), before);
    }
}

// Objects and components share one set of ids, since a reference can name either. The object A
// takes "x" first, so the error is reported at the second use, the Holder on B.
TEST_F(ReferencesTest, IdsAreUniquePerFile) {
    auto r = load(R"({"objects": [{"id": "x", "name": "A"},
                                   {"name": "B", "components": [{"type": "Holder", "id": "x"}]}]})");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find(R"(object "B", component "Holder", field "id": duplicate id "x")"),
              std::string::npos)
        << r.error();
}

TEST_F(ReferencesTest, ReferencesReadAbsentOnceTheTargetIsDestroyed) {
    auto r = load(R"({"objects": [{"id": "t", "name": "T"},
        {"name": "A", "components": [{"type": "Probe", "fields": {"target": {"ref": "t"}}}]}]})");
    ASSERT_TRUE(r) << r.error();
    Probe* a = get<Probe>("Mem/A");
    // Checked before the target goes, so that the false at the end shows a change.
    ASSERT_TRUE(a->target);
    world.destroy(*find("Mem/T"));
    // The flush follows destroy so that T is really gone when the reference is read. A itself is
    // not destroyed, so the pointer to its Probe stays good.
    world.flushDestroyed();
    EXPECT_FALSE(a->target);
}
