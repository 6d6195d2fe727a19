// The box truck on the real level: its drive, its doors, how many boxes it leaves on the pile.
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "tests/scenario/carry/CarryScene.h"

using BoxTruck = CarryScene;

namespace {
float gap(bh::Vec3 a, bh::Vec3 b) {
    return (a - b).length();
}
bool shut(const bh::Object& door) {
    return door.rotation() == bh::Quat{};
}
}  // namespace

TEST_F(BoxTruck, FullPileKeepsTheDoorsShutAndSendsTheTruckAway) {
    load(1);
    away();
    int cap = orderOf(*pile()).Max_Capacity_of_Products;
    restore(*pile(), cap);
    TruckMovement& m = *truck();
    bh::Vec3 b = m.TruckPos_B->position();
    ASSERT_TRUE(runUntil([&] { return gap(m.object().position(), b) < 1e-3f; }, 6));
    runFor(0.5);
    EXPECT_TRUE(shut(*m.LeftDoor));
    EXPECT_TRUE(shut(*m.RightDoor));
    EXPECT_EQ(load_()->boxesDelivered(), 0);
    EXPECT_EQ(load_()->curently_Product_In_Player,
              static_cast<int>(load_()->AllProductsAvalible.size()));
    EXPECT_EQ(pile()->CurrentActive_Products, cap);
    // On its way back to A, and only one drive running.
    EXPECT_GT(gap(m.object().position(), b), 0.1f);
    EXPECT_FALSE(m.atUnloadPoint());
    EXPECT_EQ(m.drivesToB(), 1);
}

TEST_F(BoxTruck, PileWithThreeFreePlacesTakesThreeOfTenThenTheTruckReloadsAndReturns) {
    load(1);
    away();
    int cap = orderOf(*pile()).Max_Capacity_of_Products;
    restore(*pile(), cap - 3);
    ProductReciever_Truck& r = *load_();
    ASSERT_EQ(r.AllProductsAvalible.size(), 10u);
    TruckMovement& m = *truck();
    ASSERT_TRUE(runUntil([&] { return m.atUnloadPoint(); }, 6));
    ASSERT_TRUE(runUntil([&] { return !m.atUnloadPoint(); }, 3));
    runFor(flight() + 0.1);  // the last box lands
    EXPECT_EQ(r.boxesDelivered(), 3);
    EXPECT_EQ(pile()->CurrentActive_Products, cap);
    EXPECT_EQ(orderOf(*pile()).Current_Capacity_of_Products, 0);
    EXPECT_EQ(r.curently_Product_In_Player, 7);
    // Back at A it shows all ten again and drives to B.
    ASSERT_TRUE(runUntil([&] { return m.drivesToB() == 2; }, 6));
    EXPECT_EQ(r.curently_Product_In_Player, 10);
    for (auto& box : r.AllProductsAvalible) EXPECT_TRUE(box->object().activeSelf());
}

TEST_F(BoxTruck, StartValueTrueNeverUnloadsOnTheWayIn) {
    load(1);
    away();
    TruckMovement& m = *truck();
    m.OneTime = true;
    runFor(4.9);
    EXPECT_EQ(load_()->boxesDelivered(), 0);
    EXPECT_EQ(pile()->CurrentActive_Products, 0);
    EXPECT_EQ(m.drivesToB(), 1);
    ASSERT_TRUE(runUntil([&] { return load_()->boxesDelivered() == 10; }, 6));
    runFor(flight() + 0.1);
    EXPECT_EQ(pile()->CurrentActive_Products, 10);
}

TEST_F(BoxTruck, WaitsAtTheUnloadPointUntilThePileHasItsSavedCount) {
    open(1);
    ProductionArea_Boxes& p = *pile();
    // A pile under unlock parameters is restored by them, here later than the truck arrives:
    // its own truck area is kept from starting and from the level's start.
    UnlockedParameters_Base* truckArea = p.unlockedParameters.get();
    ASSERT_NE(truckArea, nullptr);
    truckArea->setEnabled(false);
    auto& areas = LevelDataHolder_ForDatabase::Instance()->unlockedParameters_Bases_of_Level;
    std::erase(areas, bh::Ref<UnlockedParameters_Base>(truckArea));
    bh::Object& holder = world->createObject("PileUnlock", &p.object());
    p.unlockedParameters = holder.addComponent<UnlockedParameters_Base>();
    frame();
    away();
    TruckMovement& m = *truck();
    ASSERT_TRUE(runUntil([&] { return m.atUnloadPoint(); }, 6));
    runFor(2);
    EXPECT_EQ(load_()->boxesDelivered(), 0);
    EXPECT_EQ(p.CurrentActive_Products, 0);

    restore(p, 5);  // the saved count arrives
    int cap = orderOf(p).Max_Capacity_of_Products;
    ASSERT_TRUE(runUntil([&] { return !m.atUnloadPoint(); }, 5));
    runFor(flight() + 0.1);
    EXPECT_EQ(load_()->boxesDelivered(), cap - 5);
    EXPECT_EQ(p.CurrentActive_Products, cap);
}
