// Finding objects: by component type across scenes, and by path.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {
// Searches worlds by component type and by path and checks what is found, what is skipped and in
// which order. Type searches and forEachObject walk the hierarchy scene by scene; a path names the
// scene, then each object down from the root, with a number such as #2 telling same-named siblings
// apart. destroy hides an object from the default search at once, though the object stays until a
// flush.
struct Wallet : bh::Component {};
struct QueryMarker : bh::Component {};
}  // namespace

TEST(Query, FindFirstObjectOfTypeSearchesEveryLoadedScene) {
    bh::World w;
    auto& game = w.createScene("Game", 1);
    auto& level = w.createScene("Level_01", 2);
    w.createObject("ui", nullptr, &game).addComponent<QueryMarker>();
    auto* wallet = w.createObject("cash", nullptr, &level).addComponent<Wallet>();
    EXPECT_EQ(w.findFirstObjectOfType<Wallet>(), wallet);
    // Every component matches the base type, so this shows the order alone: Game was created
    // before Level_01.
    EXPECT_EQ(w.findFirstObjectOfType<bh::Component>(), game.roots()[0]->components()[0].get())
        << "hierarchy order: scenes in load order";
}

TEST(Query, FindFirstObjectOfTypeSkipsInactiveAndDyingObjects) {
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& hidden = w.createObject("hidden", nullptr, &level);
    hidden.addComponent<Wallet>();
    hidden.setActive(false);
    auto& holder = w.createObject("holder", nullptr, &level);
    // Its own flag is on; the inactive parent alone hides it.
    auto& underHidden = w.createObject("child", &hidden);
    underHidden.addComponent<Wallet>();
    auto& dying = w.createObject("dying", nullptr, &level);
    dying.addComponent<Wallet>();
    auto& dyingChild = w.createObject("dyingChild", &holder);
    dyingChild.addComponent<Wallet>();
    auto& doomedParent = w.createObject("doomedParent", nullptr, &level);
    w.createObject("orphan", &doomedParent).addComponent<Wallet>();
    auto& alone = w.createObject("alone", nullptr, &level);
    // Only the component is destroyed here, while its object lives on.
    w.destroy(*alone.addComponent<Wallet>());
    auto* live = w.createObject("live", nullptr, &level).addComponent<Wallet>();

    w.destroy(dying);
    w.destroy(dyingChild);
    w.destroy(doomedParent);  // its child goes with it
    EXPECT_EQ(w.findFirstObjectOfType<Wallet>(), live);
    w.destroy(*live);
    EXPECT_EQ(w.findFirstObjectOfType<Wallet>(), nullptr);
    // Seven wallets were added and no frame has run since, so the destroyed ones are still there
    // and are counted as well.
    EXPECT_EQ(w.findObjectsOfType<Wallet>(true).size(), 7u) << "inactive ones on request";
}

TEST(Query, PathsNumberSiblingsOfTheSameName) {
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& r = w.createObject("Restaurant", nullptr, &level);
    auto& c1 = w.createObject("Cooker", &r);
    // A different name between the cookers must not raise their numbers.
    auto& other = w.createObject("Table", &r);
    auto& c2 = w.createObject("Cooker", &r);
    auto& c3 = w.createObject("Cooker", &r);
    auto& tray = w.createObject("Tray", &c2);
    auto& r2 = w.createObject("Restaurant", nullptr, &level);
    // The # is followed by no number, so it has to be read as part of the name.
    auto& hashed = w.createObject("Pad#A", &r);

    EXPECT_EQ(w.pathOf(c1), "Level_01/Restaurant/Cooker");
    EXPECT_EQ(w.pathOf(c2), "Level_01/Restaurant/Cooker#2");
    EXPECT_EQ(w.pathOf(c3), "Level_01/Restaurant/Cooker#3");
    EXPECT_EQ(w.pathOf(tray), "Level_01/Restaurant/Cooker#2/Tray");
    EXPECT_EQ(w.pathOf(r2), "Level_01/Restaurant#2");
    for (bh::Object* o : {&r, &c1, &other, &c2, &c3, &tray, &r2, &hashed}) {
        SCOPED_TRACE(w.pathOf(*o));
        EXPECT_EQ(w.findByPath(w.pathOf(*o)), o);
    }
    // pathOf leaves out the number for the first sibling, but #1 is accepted when reading.
    EXPECT_EQ(w.findByPath("Level_01/Restaurant/Cooker#1"), &c1);
}

TEST(Query, FindByPathRejectsWhatIsNotThere) {
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& r = w.createObject("Restaurant", nullptr, &level);
    w.createObject("Cooker", &r);
    // Sibling numbers start at 1, so #0 and #-1 match nothing, and #2 fails with a single Cooker.
    // A scene name alone names no object, and an empty part between two slashes is not skipped.
    const char* misses[] = {"",
                            "Level_01",
                            "Level_02/Restaurant",
                            "Level_01/Kitchen",
                            "Level_01/Restaurant/Cooker#2",
                            "Level_01/Restaurant/Cooker#0",
                            "Level_01/Restaurant/Cooker#-1",
                            "Level_01/Restaurant/Cooker/Tray",
                            "Level_01/Restaurant//Cooker"};
    for (const char* p : misses) EXPECT_EQ(w.findByPath(p), nullptr) << p;
}

TEST(Query, ForEachObjectVisitsInHierarchyOrderAndCanStop) {
    bh::World w;
    auto& level = w.createScene("Level_01", 2);
    auto& a = w.createObject("a", nullptr, &level);
    w.createObject("a1", &a);
    w.createObject("a2", &a);
    w.createObject("b", nullptr, &level);
    // Made last but visited first: the persistent scene comes ahead of the level.
    w.createObject("keep", nullptr, &w.persistentScene());
    std::vector<std::string> names;
    w.forEachObject([&](bh::Object& o) {
        names.push_back(o.name);
        // Returning false ends the whole walk, not just this branch, so b is never visited; a2 is
        // in the list because its name is stored first.
        return o.name != "a2";
    });
    EXPECT_EQ(names, (std::vector<std::string>{"keep", "a", "a1", "a2"}));
}
