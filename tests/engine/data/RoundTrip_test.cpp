// A scene written back out reads in the same: load, write, load the text, write again.
#include "engine/data/Registry.h"
#include "engine/data/SceneWriter.h"
#include "engine/data/WriteContext.h"
#include "tests/engine/data/DataTest.h"

using namespace datatest;

namespace {

class RoundTripTest : public DataTest {
  protected:
    /// Every object path with every field of every component, references as world paths with
    /// the scene name cut off (the two loads use different scene names).
    static bh::Json snapshot(bh::World& w, const bh::Scene& s) {
        bh::Json out = bh::Json::object();
        bh::WriteContext paths;
        w.forEachObject([&](bh::Object& o) {
            // Both loads live in the same world, so objects of other scenes are skipped; returning
            // true goes on with the walk.
            if (o.scene() != &s) return true;
            bh::Json obj = {{"active", o.activeSelf()}, {"tag", o.tag}, {"layer", o.layer}};
            bh::Json comps = bh::Json::array();
            for (auto& c : o.components()) {
                const bh::TypeInfo* t = w.context().registry().typeOf(*c);
                // A component whose type is not registered has no field list to read.
                if (!t) continue;
                bh::Json fields = bh::Json::object();
                for (const bh::Field* f : t->fields()) fields[f->name] = f->get(c.get(), paths);
                comps.push_back(
                    {{"type", t->name()}, {"enabled", c->enabled()}, {"fields", fields}});
            }
            obj["components"] = comps;
            std::string path = w.pathOf(o);
            // Keys start at the first slash, so "Kitchen/Counter" and "Kitchen2/Counter" both
            // become "/Counter" and the two snapshots line up.
            out[path.substr(path.find('/'))] = obj;
            return true;
        });
        std::string text = out.dump();
        // References read as "<scene>/..."; make them independent of the scene's name.
        for (std::string name : {s.name() + "/"}) {
            // The opening quote is part of the search, so only strings that begin with the scene
            // name change: "Kitchen/Counter" becomes "/Counter". Starting at p + 1 keeps that
            // quote.
            for (size_t p; (p = text.find("\"" + name)) != std::string::npos;)
                text.replace(p + 1, name.size(), "/");
        }
        return bh::Json::parse(text);
    }
};

}  // namespace

TEST_F(RoundTripTest, KitchenWithTemplatesWritesAndReadsTheSame) {
    auto first = bh::SceneLoader::load(world, "Kitchen");
    ASSERT_TRUE(first) << first.error();
    // Values the file does not set, including ones that need care to print exactly.
    Probe* p = get<Probe>("Kitchen/Counter");
    // 0.1 and 1/3 have no exact binary form, so too few printed digits would read back as a
    // different number.
    p->f = 0.1f;
    p->d = 1.0 / 3.0;
    // This is -(2^53 + 1), which a double cannot hold; passing through one would bring back a
    // number ending in 992.
    p->i64 = -9007199254740993LL;
    p->q = bh::Quat::euler({10, 20, 30});
    p->color = {0.2f, 0.4f, 0.6f, 0.8f};
    // JSON has no number for infinity, so this key checks that the curve's own form for it
    // survives.
    p->curve =
        bh::AnimationCurve({{0, 0, 0, 1}, {1, 1, std::numeric_limits<float>::infinity(), 0}});
    p->fruits = {Fruit::Plum, Fruit::Apple};
    p->crates = {{"a", 1, Fruit::Pear, bh::Ref<bh::Object>(find("Kitchen/Restaurant")), {1, 2}}};
    p->icon = {"coin"};
    p->bools = {true, false, true};
    p->prefab = bh::Prefab::of(find("Kitchen/Restaurant/Cooker_2/Tray"));
    find("Kitchen/Restaurant/Cooker_2")->localRotation = bh::Quat::euler({0, 33.3f, 0});
    find("Kitchen/Restaurant/Cooker_2")->localScale = {2, 2, 2};
    get<Holder>("Kitchen/Counter")->setEnabled(false);

    bh::Json written = bh::writeScene(**first);
    EXPECT_EQ(written["scene"], "Kitchen");
    // The two loads have different names, so the name is taken out of both documents before they
    // are compared.
    written.erase("scene");
    auto second = bh::SceneLoader::loadDocument(world, written, "Kitchen2", "written.json");
    ASSERT_TRUE(second) << second.error() << "\n" << written.dump(2);
    bh::Json rewritten = bh::writeScene(**second);
    rewritten.erase("scene");
    EXPECT_EQ(written, rewritten);
    // A value the writer dropped both times would leave the two documents equal; comparing the
    // live objects can catch that.
    EXPECT_EQ(snapshot(world, **first), snapshot(world, **second));
}

TEST_F(RoundTripTest, ComponentsReferencedPastTheFirstOfTheirTypeGetIds) {
    auto r = load(R"({"objects": [
      {"id": "h", "name": "H", "components": [
        {"type": "Holder", "fields": {"capacity": 1}},
        {"type": "Holder", "id": "second", "fields": {"capacity": 2}}]},
      {"name": "P", "components": [{"type": "Probe", "fields": {"holder": {"ref": "second"}}}]}]})");
    ASSERT_TRUE(r) << r.error();
    bh::Json written = bh::writeScene(**r);
    written.erase("scene");
    auto again = bh::SceneLoader::loadDocument(world, written, "Mem2", "written.json");
    ASSERT_TRUE(again) << again.error() << written.dump(2);
    // Capacity 2 shows that the reference came back to the second Holder; the first one has 1.
    EXPECT_EQ(get<Probe>("Mem2/P")->holder->capacity, 2);
}

TEST_F(RoundTripTest, ReferencesOutsideTheSceneAreWrittenAsNull) {
    auto a = load(R"({"objects": [{"name": "A"}]})", "SceneA");
    auto b = load(R"({"objects": [{"name": "B", "components": [{"type": "Probe"}]}]})", "SceneB");
    ASSERT_TRUE(a && b);
    // The target is a live object, but it belongs to SceneA, so SceneB's document has nothing to
    // refer to.
    get<Probe>("SceneB/B")->target = find("SceneA/A");
    bh::Json written = bh::writeScene(**b);
    EXPECT_TRUE(written["objects"][0]["components"][0]["fields"]["target"].is_null());
}
