// The player's stack and its callers: the carried-items panel, the haptics and the tutorial
// reports, on the level 1 scene.
#include "engine/ui/Canvas.h"
#include "game/level/Tutorial_Manager.h"
#include "game/ui/Items_In_Player_UI_Manager.h"
#include "game/ui/Vibration_Manager.h"
#include "tests/scenario/carry/CarryScene.h"

namespace {

// The overrides only count and do not call the base class, so a test sees how often the stack
// asked for each kind of haptic.
struct CountingHaptics : Vibration_Manager {
    int light = 0, rigid = 0;
    void Light_Vib_ProductPickUp() override { ++light; }
    void Rigid_Vib_DeliverProduct() override { ++rigid; }
};

// Counts the two reports that a landing item can cause, in place of the tutorial's own reaction to
// them.
struct CountingTutorial : Tutorial_Manager {
    int boxes = 0, burgers = 0;
    void Boxes_Picked() override { ++boxes; }
    void Burger_Picked_From_Cooker() override { ++burgers; }
};

}  // namespace

using CarriedStack = CarryScene;

TEST_F(CarriedStack, PanelRowShowsWithItsIconOnTheFirstItemAndGoesAtZero) {
    load(1);
    parkTruck();
    Items_In_Player_UI_Manager* panel = Items_In_Player_UI_Manager::Instance();
    ASSERT_NE(panel, nullptr);
    Items_In_Player_UI_Info* row = panel->row(RawMaterial::Burger);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(panel->isShown(*row));

    give(*tray(), 2);
    EXPECT_TRUE(panel->isShown(*row));
    EXPECT_EQ(row->Quantity, 2);
    EXPECT_EQ(row->icon.name, "Icon_Burger");
    // What the window draws: the icon image and the count beside it, on a screen canvas.
    ASSERT_TRUE(row->ProductImage && row->ProductQuantity);
    EXPECT_EQ(row->ProductImage->sprite.name, "Icon_Burger");
    EXPECT_EQ(row->ProductQuantity->text, "2");
    EXPECT_TRUE(row->ProductQuantity->object().activeInHierarchy());
    ASSERT_NE(row->ProductImage->object().getComponentInParent<bh::Canvas>(), nullptr);
    EXPECT_FALSE(panel->isShown(*panel->row(RawMaterial::Box)));

    ItemReciver_InPlayer& s = *stack();
    // Each pass takes one burger out as a receiver would: fetch it, lower the counter, then remove
    // it from the list. The panel follows the removal, so the row reads 1 and then 0, and it is
    // hidden only after the second pass.
    for (int k = 0; k < 2; ++k) {
        bh::Object* b = s.getAppListItem(RawMaterial::Burger);
        s.decreaseCounter();
        s.RemoveProductFromList(RawMaterial::Burger, *b);
        EXPECT_EQ(row->Quantity, 1 - k);
        EXPECT_EQ(row->ProductQuantity->text, std::to_string(1 - k));
    }
    EXPECT_FALSE(panel->isShown(*row));
}

TEST_F(CarriedStack, RemovingAKindNotCarriedStillPlaysTheDeliverHapticAndChangesNothing) {
    open(1);
    // The stack finds the haptics on its first frame.
    bh::Object* level = world->findByPath(scene + "/Level");
    auto* haptics = world->createObject("Haptics", level).addComponent<CountingHaptics>();
    frame();
    parkTruck();
    ASSERT_EQ(Vibration_Manager::Instance(), haptics);
    give(*pile(), 2);
    EXPECT_EQ(haptics->light, 2);
    ItemReciver_InPlayer& s = *stack();
    // A box that really is carried, passed below under the wrong kind. The kind decides: the
    // haptic plays, but both boxes stay in the list and the box row still reads 2.
    bh::Object& box = s.AllProductsAvalible[0]->object();
    s.RemoveProductFromList(RawMaterial::Burger, box);
    EXPECT_EQ(haptics->rigid, 1);
    EXPECT_EQ(s.AllProductsAvalible.size(), 2u);
    EXPECT_EQ(Items_In_Player_UI_Manager::Instance()->row(RawMaterial::Box)->Quantity, 2);
}

TEST_F(CarriedStack, WhileTheBoxStepIsOpenALandingReportsOnlyTheBoxStep) {
    load(1);
    parkTruck();
    // A value of 0 leaves a step open and 1 closes it. Both steps start open, so which one is
    // reported depends on what the stack holds.
    bh::PlayerPrefs::SetInt("BoxesPicked_Pref", 0);
    bh::PlayerPrefs::SetInt("PickUp_CookedBurger_Pref", 0);
    bh::Object* level = world->findByPath(scene + "/Level");
    auto* tutorial = world->createObject("Tutorial", level).addComponent<CountingTutorial>();
    give(*tray(), 1);  // burgers only: the burger step
    EXPECT_EQ(tutorial->burgers, 1);
    EXPECT_EQ(tutorial->boxes, 0);
    give(*pile(), 1);  // now a box too: the box step alone
    // This burger lands while a box is carried, so it counts for the box step: boxes goes from 1
    // to 2 and burgers stays at 1.
    give(*tray(), 1);
    EXPECT_EQ(tutorial->boxes, 2);
    EXPECT_EQ(tutorial->burgers, 1);
    // Closing the box step hands the reports back to the burger step, although the box is still in
    // the stack.
    bh::PlayerPrefs::SetInt("BoxesPicked_Pref", 1);
    give(*tray(), 1);
    EXPECT_EQ(tutorial->burgers, 2);
}
