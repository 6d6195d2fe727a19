// Hand-over edge cases: a lowered capacity, items still in flight, the garbage bin's throw and
// restored counts out of range.
#include "tests/scenario/carry/CarryScene.h"

using HandOver = CarryScene;

TEST_F(HandOver, CapacityBelowTheCountTakesNothingAndTheGateReopens) {
    load(1);
    parkTruck();
    stack()->CurrentRecievingCapacity = 5;
    give(*pile(), 5);
    stack()->CurrentRecievingCapacity = 3;  // lowered below what is carried
    ProductionArea_Bricks& t = *tray();
    restore(t, 8);
    stand(t);
    runFor(2);
    EXPECT_EQ(t.CurrentActive_Products, 8);
    EXPECT_EQ(orderOf(t).CurrentActive_Products, 8);
    EXPECT_EQ(stack()->curently_Product_In_Player, 5);
    EXPECT_TRUE(t.SendNext_Player);
    frame();
    EXPECT_EQ(stack()->maxLabel(), "MAX");
}

TEST_F(HandOver, AnItemInFlightIsNeverHandedOn) {
    load(1);
    parkTruck();
    ASSERT_TRUE(stack()->AddProtuctInPlayer(*pile(), nullptr));
    EXPECT_EQ(stack()->curently_Product_In_Player, 1);
    EXPECT_EQ(stack()->getAppListItem(RawMaterial::Box), nullptr);
    // A drop area reached mid-flight waits for the landing.
    stand(*drop());
    runFor(flight() * 0.5);
    EXPECT_EQ(carried(RawMaterial::Box), 1);
    runFor(flight() * 2);
    EXPECT_EQ(carried(RawMaterial::Box), 0);
    EXPECT_EQ(drop()->CurrentActive_Products + drop()->boxesInLine(), 1);
}

TEST_F(HandOver, GarbageThrowRemovesTheThrownItemItself) {
    load(1);
    parkTruck();
    ItemReciver_InPlayer& s = *stack();
    give(*pile(), 1);
    give(*tray(), 1);
    Item* bottom = s.AllProductsAvalible[0].get();
    Item* top = s.topLandedItem();
    ASSERT_EQ(top, s.AllProductsAvalible[1].get());
    // The bin takes the top item and counts down at once...
    s.decreaseCounter();
    // ...and a new item is picked up while the thrown one is in the air.
    ASSERT_TRUE(s.AddProtuctInPlayer(*pile(), nullptr));
    Item* fresh = s.AllProductsAvalible[2].get();
    s.RemoveAllProductInPlayer_GarbageSystem(top->object());
    ASSERT_EQ(s.AllProductsAvalible.size(), 2u);
    EXPECT_EQ(s.AllProductsAvalible[0].get(), bottom);
    EXPECT_EQ(s.AllProductsAvalible[1].get(), fresh);
    EXPECT_EQ(s.curently_Product_In_Player, 2);
}

TEST_F(HandOver, RestoredCountsAreClampedToCapacityAndSlots) {
    load(1);
    parkTruck();
    struct Case {
        int saved, shown;
    };
    ProductionArea_Bricks& t = *tray();
    int cap = orderOf(t).Max_Capacity_of_Products;  // fewer than the slots
    ASSERT_LT(cap, static_cast<int>(t.Product.size()));
    for (Case c : {Case{-3, 0}, Case{0, 0}, Case{5, 5}, Case{cap, cap}, Case{99, cap}}) {
        restore(t, c.saved);
        EXPECT_EQ(t.CurrentActive_Products, c.shown) << "saved " << c.saved;
        int visible = 0;
        for (auto& slot : t.Product) visible += slot->activeSelf() ? 1 : 0;
        EXPECT_EQ(visible, c.shown) << "saved " << c.saved;
    }
    ProductionArea_Boxes& p = *pile();
    int pileCap = orderOf(p).Max_Capacity_of_Products;
    for (Case c : {Case{-1, 0}, Case{4, 4}, Case{500, pileCap}}) {
        orderOf(p).CurrentActive_Products = c.saved;
        p.ActivateProducts_FetchedByDatabase();
        EXPECT_EQ(p.CurrentActive_Products, c.shown) << "saved " << c.saved;
        EXPECT_EQ(orderOf(p).Current_Capacity_of_Products, pileCap - c.shown);
    }
}
