// The production and box-truck rules of --check-scenes, on scenes built for the purpose.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/core/Item.h"
#include "game/core/LevelCheck.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/logistics/TruckMovement.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "tests/game/ShippedLevel.h"

namespace {

// An almost empty scene with just a level root, to which a test adds the parts its rule looks at.
// The tests search the report for phrases instead of comparing it whole, so complaints about other
// parts do not disturb them.
struct RuleScene {
    bh::World w;
    bh::Scene* scene = nullptr;
    bh::Object* level = nullptr;

    RuleScene() {
        scene = &w.createScene("Level_09");
        level = &w.createObject("Level", nullptr, scene);
    }
    // The ladder gets a single step built from capacity, while slots sets the length of Product.
    // Keeping the two arguments apart lets a test make them disagree.
    ProductionArea_Boxes* pile(int slots, int capacity) {
        bh::Object& o = w.createObject("BoxPile", level);
        auto* p = o.addComponent<ProductionArea_Boxes>();
        p->rawMaterial = RawMaterial::Box;
        auto* ladder = o.addComponent<ProductionArea_Upgrade_Parameters>();
        ladder->upgrade_Orders.push_back(Upgrade_Order{0, capacity, capacity, 0, 0});
        p->productionArea_Upgrades = ladder;
        for (int i = 0; i < slots; ++i) p->Product.push_back(&w.createObject("Slot", &o));
        return p;
    }
    std::string report() { return bhtest::levelCheckText(w, *scene, "Level_09.scene.json"); }
};

}  // namespace

// Twelve slots for a capacity of 12 draw no complaint, while ten for 12 are reported with both
// numbers. The second pile lives in its own scene, so its report cannot contain anything from the
// first.
TEST(ProductionRules, SlotListsMustCoverEveryStepOfTheLadder) {
    RuleScene s;
    s.pile(12, 12);
    EXPECT_EQ(s.report().find("slots for a capacity"), std::string::npos) << s.report();
    RuleScene t;
    t.pile(10, 12);
    EXPECT_NE(t.report().find("\"Level/BoxPile\", component \"ProductionArea_Boxes\", field "
                              "\"Product\": has 10 slots for a capacity of 12"),
              std::string::npos)
        << t.report();
}

TEST(ProductionRules, BoxTruckNeedsBoxesAndMustNotStartUnloading) {
    RuleScene s;
    ProductionArea_Boxes* p = s.pile(4, 4);
    bh::Object& truckObj = s.w.createObject("BoxTruck", s.level);
    auto* m = truckObj.addComponent<TruckMovement>();
    auto* r = truckObj.addComponent<ProductReciever_Truck>();
    r->truckMovement = m;
    r->productionArea_Boxes = p;
    // Both route points are set because the last check of this test searches for the truck's name
    // alone, and a complaint about a missing point would make it fail.
    m->TruckPos_A = &s.w.createObject("A", s.level);
    m->TruckPos_B = &s.w.createObject("B", s.level);
    // The first report sees the truck with an empty load list and OneTime as the component
    // initialises it, so both complaints are expected together.
    std::string out = s.report();
    EXPECT_NE(out.find("the load space holds no boxes"), std::string::npos) << out;
    EXPECT_NE(out.find("field \"OneTime\": starts true"), std::string::npos) << out;

    m->OneTime = false;
    bh::Object& box = s.w.createObject("LoadBox", &truckObj);
    // One item in the list is enough to satisfy the load rule; the number of slots in the pile
    // plays no part here.
    r->AllProductsAvalible.push_back(box.addComponent<Item>());
    out = s.report();
    EXPECT_EQ(out.find("BoxTruck"), std::string::npos) << out;
}

TEST(ProductionRules, CookerTrayAndDropAreaNameEachOther) {
    RuleScene s;
    bh::Object& d = s.w.createObject("DropArea", s.level);
    auto* drop = d.addComponent<DropArea_Boxes>();
    drop->rawMaterial = RawMaterial::Box;
    bh::Object& t = s.w.createObject("Tray", s.level);
    auto* tray = t.addComponent<ProductionArea_Bricks>();
    tray->rawMaterial = RawMaterial::Burger;
    // The link is made in one direction only. The drop area names the tray, but the tray does not
    // name the drop area, so the complaint about the pair is expected on the tray's field. Point_A
    // and Point_C are left unset for the other two expectations.
    drop->productionArea_Bricks = tray;
    std::string out = s.report();
    EXPECT_NE(out.find("\"DropArea_Boxes\", field \"Point_A\": names no object"), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"ProductionArea_Bricks\", field \"dropArea_Boxes\""), std::string::npos)
        << out;
    EXPECT_NE(out.find("\"ProductionArea_Bricks\", field \"Point_C\""), std::string::npos) << out;
}
