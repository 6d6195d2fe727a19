// Every level's cookers make their own product from a box, and its box truck fills the pile.
#include "tests/scenario/carry/CarryScene.h"

using Levels = CarryScene;

// The products of a level are listed in cooker order, and cookers are numbered from 1, so cooker i
// is checked against products[i - 1].
TEST_F(Levels, EveryCookerTurnsABoxIntoItsProductAndTheTruckFillsThePile) {
    const struct {
        int level;
        std::vector<RawMaterial> products;
    } cases[] = {
        {1, {RawMaterial::Burger}},
        {2, {RawMaterial::Burger, RawMaterial::Donut, RawMaterial::Corn}},
        {3, {RawMaterial::Burger, RawMaterial::Sandwich, RawMaterial::Fish}},
        {4, {RawMaterial::Donut, RawMaterial::Sushi, RawMaterial::Lobster}},
        {5,
         {RawMaterial::Burger, RawMaterial::Corn, RawMaterial::CupCake, RawMaterial::Coffee_Cup}},
    };
    for (const auto& c : cases) {
        load(c.level);
        away();
        int n = static_cast<int>(c.products.size());
        // Asking for one cooker past the list proves that the table covers the whole level.
        // Without it, a cooker added to a level would go untested.
        EXPECT_EQ(drop(n + 1), nullptr) << "level " << c.level << " has more cookers";
        for (int i = 1; i <= n; ++i) {
            ASSERT_NE(drop(i), nullptr) << "level " << c.level << " cooker " << i;
            EXPECT_EQ(tray(i)->rawMaterial, c.products[static_cast<size_t>(i - 1)]);
            // One box per cooker, so a tray count of exactly 1 means that one box became one
            // product.
            restore(*drop(i), 1);
        }
        runFor(6);
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(tray(i)->CurrentActive_Products, 1) << "level " << c.level << " cooker " << i;
            Item* shown = tray(i)->slot(0)->getComponent<Item>();
            EXPECT_EQ(shown->rawMaterial, c.products[static_cast<size_t>(i - 1)]);
        }
        ASSERT_TRUE(runUntil([&] { return load_()->boxesDelivered() == 10; }, 10))
            << "level " << c.level;
        // A box counts as delivered before it has landed on the pile, so the last one still needs
        // its flight time.
        runFor(flight() + 0.1);
        EXPECT_EQ(pile()->CurrentActive_Products, 10) << "level " << c.level;
    }
}
