// Field values of every supported type, read from scene JSON, and the values that are refused.
#include <cmath>
#include <functional>
#include <limits>

#include "engine/data/Registry.h"
#include "engine/data/WriteContext.h"
#include "tests/engine/data/DataTest.h"

using namespace datatest;

namespace {

// Builds a scene with one object "Obj" holding one Probe with one field set. The value is pasted
// in as raw JSON, so a string must bring its own quotes: ("i32", "4") gives {"i32": 4}, while a
// name is passed as "\"Plum\"".
std::string probeScene(const std::string& field, const std::string& value) {
    return R"({"objects": [{"name": "Obj", "components": [{"type": "Probe", "fields": {")" + field +
           R"(": )" + value + "}}]}]}";
}

// The tolerance is absolute, which suits the values compared here, all between 0 and 1. It absorbs
// the rounding of results such as 128 / 255.
bool near(float a, float b) {
    return std::abs(a - b) < 1e-5f;
}

// One accepted value: the field, its JSON text and a test of the Probe read from it. The check is
// a function because each field has its own type and some need a tolerance.
struct GoodCase {
    const char* field;
    const char* value;
    std::function<bool(const Probe&)> check;
};

class FieldsTest : public DataTest {
  protected:
    const Probe* loadProbe(const std::string& field, const std::string& value) {
        auto r = load(probeScene(field, value));
        if (!r) {
            ADD_FAILURE() << r.error();
            return nullptr;
        }
        return get<Probe>("Mem/Obj");
    }
};

}  // namespace

TEST_F(FieldsTest, ReadsEveryValueType) {
    // Some values sit on an edge. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // comes out right only if integers are not read through a double. 8.0 counts as an integer
    // because it has no fraction. A quaternion is scaled to length 1, so [0, 0, 2, 0] gives z = 1.
    const GoodCase cases[] = {
        {"flag", "true", [](const Probe& p) { return p.flag; }},
        {"i32", "-7", [](const Probe& p) { return p.i32 == -7; }},
        {"i32", "8.0", [](const Probe& p) { return p.i32 == 8; }},
        {"i64", "9007199254740993", [](const Probe& p) { return p.i64 == 9007199254740993LL; }},
        {"u8", "255", [](const Probe& p) { return p.u8 == 255; }},
        {"f", "0.25", [](const Probe& p) { return p.f == 0.25f; }},
        {"f", "3", [](const Probe& p) { return p.f == 3.0f; }},
        {"d", "1e-300", [](const Probe& p) { return p.d == 1e-300; }},
        {"s", R"("héllo")", [](const Probe& p) { return p.s == "héllo"; }},
        {"fruit", R"("Plum")", [](const Probe& p) { return p.fruit == Fruit::Plum; }},
        {"fruit", "1", [](const Probe& p) { return p.fruit == Fruit::Pear; }},
        {"v2", "[1, 2]", [](const Probe& p) { return p.v2 == bh::Vec2(1, 2); }},
        {"v3", "[1, 2.5, -3]", [](const Probe& p) { return p.v3 == bh::Vec3(1, 2.5f, -3); }},
        {"q", "[0, 90, 0]",
         [](const Probe& p) {
             // Three numbers are Euler angles, four are the quaternion itself. The angle between
             // the two rotations is compared instead of their components, so small rounding does
             // not matter.
             return bh::angle(p.q, bh::Quat::euler({0, 90, 0})) < 1e-3f;
         }},
        {"q", "[0, 0, 0, 1]", [](const Probe& p) { return p.q == bh::Quat::identity(); }},
        {"q", "[0, 0, 2, 0]", [](const Probe& p) { return near(p.q.z, 1) && near(p.q.w, 0); }},
        {"color", "[1, 0, 0]",
         [](const Probe& p) {
             // With three numbers the alpha is 1; the next case gives it as a fourth.
             return p.color == bh::Color{1, 0, 0, 1};
         }},
        {"color", "[0, 0, 1, 0.5]",
         [](const Probe& p) {
             return p.color == bh::Color{0, 0, 1, 0.5f};
         }},
        {"color", R"("#ff8000")",
         [](const Probe& p) {
             // Hex digits are divided by 255: ff gives exactly 1 and 00 exactly 0, but 80 is 128 /
             // 255, about 0.502, and needs the tolerance. Six digits leave alpha at 1, eight set
             // it.
             return p.color.r == 1 && near(p.color.g, 128 / 255.0f) && p.color.b == 0 &&
                    p.color.a == 1;
         }},
        {"color", R"("#00000080")", [](const Probe& p) { return near(p.color.a, 128 / 255.0f); }},
        {"curve", R"([[1, 1, 2, "inf"], [0, 0]])",
         [](const Probe& p) {
             // A key is [time, value, in tangent, out tangent], and the last two can be left out.
             // The file lists time 1 before time 0, so k[0].time == 0 shows that the keys are
             // sorted. Infinity is written as the string "inf" because JSON has no number for it.
             auto& k = p.curve.keys();
             return k.size() == 2 && k[0].time == 0 && k[1].value == 1 && k[1].inTangent == 2 &&
                    std::isinf(k[1].outTangent);
         }},
        {"ints", "[1, 2, 3]",
         [](const Probe& p) {
             return p.ints == std::vector<int>{1, 2, 3};
         }},
        {"bools", "[true, false]",
         [](const Probe& p) {
             return p.bools == std::vector<bool>{true, false};
         }},
        {"names", R"(["a", "b"])",
         [](const Probe& p) {
             return p.names == std::vector<std::string>{"a", "b"};
         }},
        {"points", "[[1, 2, 3], [4, 5, 6]]",
         [](const Probe& p) { return p.points.size() == 2 && p.points[1] == bh::Vec3(4, 5, 6); }},
        {"fruits", R"(["Apple", 5])",
         [](const Probe& p) {
             // Names and numbers can be mixed in one list; 5 is the number of Plum.
             return p.fruits == std::vector<Fruit>{Fruit::Apple, Fruit::Plum};
         }},
        {"crate", R"({"label": "x", "count": 2, "fruit": "Pear", "sizes": [1]})",
         [](const Probe& p) {
             return p.crate.label == "x" && p.crate.count == 2 && p.crate.fruit == Fruit::Pear &&
                    p.crate.sizes == std::vector<int>{1};
         }},
        {"crates", R"([{"count": 1}, {"count": 2, "label": "b"}])",
         [](const Probe& p) {
             // The first record gives no label, and the second gives its fields in another order,
             // so records are read by field name.
             return p.crates.size() == 2 && p.crates[1].count == 2 && p.crates[1].label == "b";
         }},
        {"icon", R"("coin_icon")", [](const Probe& p) { return p.icon.name == "coin_icon"; }},
        {"icon", "null", [](const Probe& p) { return p.icon.empty(); }},
        {"prefab", R"({"template": "Shelf"})",
         [](const Probe& p) { return p.prefab.templateName == "Shelf"; }},
        {"prefab", "null", [](const Probe& p) { return p.prefab.empty(); }},
        {"target", "null", [](const Probe& p) { return p.target.isNull(); }},
        {"targets", "[]", [](const Probe& p) { return p.targets.empty(); }},
    };
    // Every case uses the same scene and object names, so each gets a world of its own. A failed
    // ASSERT ends the whole test, and the trace then tells which case it was.
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        bh::World fresh;
        // DataTest sets the root only for its own world. This context needs it too, because the
        // prefab case looks up the template "Shelf" among the fixtures.
        fresh.context().assets().setRoot(fixturesDir());
        auto r = bh::SceneLoader::loadText(fresh, probeScene(c.field, c.value), "Mem", "mem.json");
        ASSERT_TRUE(r) << r.error();
        const Probe* p = fresh.findByPath("Mem/Obj")->getComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(c.check(*p));
    }
}

// The counterpart of the test above: one bad value per load, with the message checked for both the
// place and the reason.
TEST_F(FieldsTest, RefusesBadValuesNamingTheField) {
    struct BadCase {
        const char* field;
        const char* value;
        const char* fieldShown;  // the field as the message names it
        const char* reason;
    };
    // Limits at work here: 3000000000 is above the int maximum of 2147483647, u8 takes 0 to 255,
    // and a float ends near 3.4e38, so 1e39 does not fit. 18446744073709551615 is 2^64 - 1, which
    // would turn into -1 if squeezed into a signed 64-bit number; the message must show it as
    // written. Inside lists and records the field is given as a path, such as crates[0].count.
    const BadCase cases[] = {
        {"flag", "1", "flag", "expected true or false, got 1"},
        {"i32", R"("eight")", "i32", R"(expected an integer, got "eight")"},
        {"i32", "8.5", "i32", "expected an integer, got 8.5"},
        {"i32", "3000000000", "i32", "out of range"},
        {"u8", "256", "u8", "out of range"},
        {"u8", "-1", "u8", "out of range"},
        {"f", R"("x")", "f", "expected a number"},
        {"s", "5", "s", "expected a string, got 5"},
        {"fruit", R"("Banana")", "fruit", R"(unknown Fruit value "Banana")"},
        {"fruit", "true", "fruit", "expected a Fruit name or number"},
        // A number must be one of the enumeration's values, as a name must be one of its names.
        {"fruit", "3", "fruit", "unknown Fruit value 3"},
        {"fruit", "999", "fruit", "unknown Fruit value 999"},
        {"fruits", "[5, -1]", "fruits[1]", "unknown Fruit value -1"},
        {"fruit", "18446744073709551615", "fruit", "unknown Fruit value 18446744073709551615"},
        // Doubles that no float can hold.
        {"f", "1e39", "f", "number 1e+39 is out of range for a float"},
        {"v3", "[1, -1e300, 3]", "v3", "number -1e+300 is out of range for a float"},
        {"curve", "[[0, 1e300]]", "curve[0]", "out of range for a float"},
        {"v3", "[1, 2]", "v3", "expected [x, y, z]"},
        {"v3", R"([1, "a", 3])", "v3", "expected [x, y, z]"},
        {"q", "[1, 2]", "q", "Euler angles"},
        {"q", "[0, 0, 0, 0]", "q", "length 0"},
        {"color", R"("#ff80")", "color", "expected a colour"},
        {"color", R"("#gg0000")", "color", "expected a colour"},
        {"color", "[1, 2]", "color", "expected a colour"},
        {"curve", "[[0]]", "curve[0]", "expected a key"},
        {"ints", R"([1, "x"])", "ints[1]", "expected an integer"},
        {"crate", R"({"nope": 1})", "crate.nope", "unknown field of Crate"},
        {"crates", R"([{"count": "many"}])", "crates[0].count", "expected an integer"},
        {"prefab", R"({"template": "Nope"})", "prefab", R"(unknown template "Nope")"},
        {"prefab", R"({"template": "../scenes/Alpha"})", "prefab", "unknown template"},
        {"prefab", R"("Shelf")", "prefab", "expected {\"template\""},
        {"icon", "3", "icon", "expected a sprite name"},
        {"target", R"("obj")", "target", "expected a reference like"},
        {"target", R"({"ref": "nobody"})", "target", R"(dangling reference "nobody")"},
        {"target", R"({"ref": "x", "extra": 1})", "target", R"(unknown key "extra")"},
        {"targets", R"([null, {"ref": "ghost"}])", "targets[1]", "dangling reference"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        size_t before = world.objectCount();
        auto r = load(probeScene(c.field, c.value));
        ASSERT_FALSE(r);
        // The closing quote and colon are part of the search, so the field must match to its end:
        // a message that names only "crates" does not pass for "crates[0].count".
        std::string want =
            std::string(R"(mem.scene.json: object "Obj", component "Probe", field ")") +
            c.fieldShown + "\": ";
        EXPECT_NE(r.error().find(want), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.reason), std::string::npos) << r.error();
        EXPECT_EQ(world.objectCount(), before);
        EXPECT_EQ(world.findScene("Mem"), nullptr);
    }
    // The counter is cleared only when the fixture is built, so this covers all the cases at once.
    EXPECT_EQ(HookCounts::awake, 0);
}

// Sets one field and looks at others, which must still hold what the Probe was made with.
TEST_F(FieldsTest, UnsetFieldsKeepTheirDefaults) {
    auto r = load(probeScene("i32", "4"));
    ASSERT_TRUE(r) << r.error();
    const Probe* p = get<Probe>("Mem/Obj");
    EXPECT_EQ(p->i32, 4);
    EXPECT_EQ(p->s, "");
    // The extra parentheses are needed: the preprocessor would otherwise split the braces at their
    // commas into several macro arguments.
    EXPECT_EQ(p->color, (bh::Color{1, 1, 1, 1}));
}

// The registry is asked directly, without loading a scene. SpecialHolder has Holder as its base,
// so the three fields of Holder come before its own field "extra".
TEST_F(FieldsTest, RegistryListsFieldsWithBaseFieldsFirst) {
    const bh::Registry& registry = world.context().registry();
    const bh::TypeInfo* t = registry.find("SpecialHolder");
    ASSERT_NE(t, nullptr);
    std::vector<std::string> names;
    for (const bh::Field* f : t->fields()) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"capacity", "probe", "next", "extra"}));
    EXPECT_EQ(t->findField("probe")->typeName, "Ref<Probe>");
    // Compares addresses, so base() must lead to the same TypeInfo that a search by name finds.
    EXPECT_EQ(t->base(), registry.find("Holder"));
    const bh::TypeInfo* probe = registry.find("Probe");
    EXPECT_EQ(probe->findField("crates")->typeName, "list<Crate>");
    EXPECT_EQ(probe->findField("fruit")->kind, bh::FieldKind::Enum);
    EXPECT_TRUE(registry.find("AbstractThing")->isAbstract());
}

// The loaded Probe is changed in memory, then its fields are read back as JSON through the
// registry, the reverse of loading.
TEST_F(FieldsTest, WritesValuesBackInTheirFileForm) {
    auto r = load(probeScene("fruit", "1"));
    ASSERT_TRUE(r) << r.error();
    Probe* p = get<Probe>("Mem/Obj");
    // As a double, 0.1f is about 0.100000001490116. The text "0.1" expected below therefore needs
    // the short form of the float, not the digits of the widened value.
    p->f = 0.1f;
    p->color = {1, 0.5f, 0, 1};
    p->curve = bh::AnimationCurve({{0, 0, 0, std::numeric_limits<float>::infinity()}});
    bh::WriteContext ctx;
    const bh::TypeInfo* t = world.context().registry().typeOf(*p);
    // The file gave the number 1, but the value is written by name.
    EXPECT_EQ(t->findField("fruit")->get(p, ctx), "Pear");
    EXPECT_EQ(t->findField("f")->get(p, ctx).dump(), "0.1");
    EXPECT_EQ(t->findField("color")->get(p, ctx).dump(), "[1,0.5,0,1]");
    EXPECT_EQ(t->findField("curve")->get(p, ctx).dump(), R"([[0,0,0,"inf"]])");
}

// The level -4 is stored as 0, which shows that the value went through the setter and not straight
// into a member.
TEST_F(FieldsTest, PropertiesGoThroughTheirSetter) {
    auto r = load(
        R"({"objects": [{"name": "G", "components": [{"type": "Gauge", "fields": {"level": -4}}]}]})");
    ASSERT_TRUE(r) << r.error();
    Gauge* g = get<Gauge>("Mem/G");
    EXPECT_EQ(g->level(), 0);
    // A level of 0 alone could also be a value that was not set at all. The count shows that the
    // setter ran, and only once.
    EXPECT_EQ(g->sets, 1);
    bh::WriteContext ctx;
    EXPECT_EQ(world.context().registry().typeOf(*g)->findField("level")->get(g, ctx), 0);
    // A property checks the type of its value like a plain field. The scene gets another name
    // because "Mem" is already loaded in this world.
    auto bad = load(
        R"({"objects": [{"name": "G", "components": [{"type": "Gauge", "fields": {"level": "x"}}]}]})",
        "Bad");
    EXPECT_FALSE(bad);
}
