// The carrying loop on the real level scenes: taking from trays and the pile, the "MAX" label,
// unloading into drop areas, the shake and close-up of the stack.
#include <algorithm>
#include <vector>

#include "engine/nav/ThirdPersonUserControl.h"
#include "engine/render/Text3D.h"
#include "game/level/Level_Base.h"
#include "game/player/IKControl.h"
#include "tests/scenario/carry/CarryScene.h"

using CarryLoop = CarryScene;

// The tray holds more (8) than the stack may take (5), so the player's capacity must end the
// pickups and leave 8 - 5 = 3 on the tray.
TEST_F(CarryLoop, PlayerOfCapacityFiveAtTrayOfEightReceivesFiveOneFlightAtATime) {
    load(1);
    ProductionArea_Bricks& t = *tray();
    restore(t, 8);
    ASSERT_EQ(t.CurrentActive_Products, 8);
    stack()->CurrentRecievingCapacity = 5;

    stand(t);
    std::vector<double> commits;
    int last = 0;
    int maxInFlight = 0;
    // The condition never becomes true, so runUntil serves as a sampler: it looks at the stack
    // before each frame until 4 seconds have passed, and its false result is expected.
    runUntil(
        [&] {
            int n = stack()->curently_Product_In_Player;
            // A commit is the first frame in which the count differs from the last look. Two items
            // taken within one frame would leave a single entry, and the size check for five
            // commits would fail.
            if (n != last) commits.push_back(world->time().time);
            last = n;
            maxInFlight = std::max(maxInFlight, stack()->inFlightCount());
            return false;
        },
        4.0);

    EXPECT_EQ(stack()->curently_Product_In_Player, 5);
    EXPECT_EQ(carried(RawMaterial::Burger), 5);
    EXPECT_EQ(t.CurrentActive_Products, 3);
    // The area and its upgrade order each hold a count; restore() sets both to 8, and pickups must
    // lower both to 3.
    EXPECT_EQ(orderOf(t).CurrentActive_Products, 3);
    EXPECT_EQ(t.CurrentPickedByPlayer, 5);
    EXPECT_EQ(maxInFlight, 1);
    ASSERT_EQ(commits.size(), 5u);
    for (size_t i = 1; i < commits.size(); ++i)
        EXPECT_GE(commits[i] - commits[i - 1], flight() - 1e-6) << "pickup " << i;
    // The shown slots follow the count.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(t.slot(i)->activeSelf(), i < 3) << "slot " << i;
}

TEST_F(CarryLoop, MaxShowsAtTheFullStackAndGoesAfterOneHandOver) {
    load(1);
    parkTruck();
    restore(*pile(), 8);
    stack()->CurrentRecievingCapacity = 5;
    stand(*pile());
    // Both conditions are needed: nothing is in flight before the first pickup either, and the
    // count alone could reach 5 while an item is still flying.
    ASSERT_TRUE(runUntil(
        [&] { return stack()->inFlightCount() == 0 && stack()->curently_Product_In_Player == 5; },
        5));
    frame();
    EXPECT_EQ(stack()->maxLabel(), "MAX");
    ASSERT_TRUE(stack()->maxItemText);
    bh::Object& label = stack()->maxItemText->object();
    EXPECT_EQ(label.getComponent<bh::Text3D>()->text, "MAX");
    // The label's height follows the stack: five items of yPos each, plus a tenth.
    EXPECT_NEAR(label.localPosition.y, stack()->yPos * 5 * 1.1f, 1e-4);
    // The hands hold the stack.
    ASSERT_TRUE(stack()->iKControl_Player_and_Waiter);
    EXPECT_TRUE(stack()->iKControl_Player_and_Waiter->ikActive);
    // A sixth add does nothing.
    EXPECT_FALSE(stack()->AddProtuctInPlayer(*pile(), nullptr));
    EXPECT_EQ(stack()->curently_Product_In_Player, 5);

    stand(*drop());
    // The player stays on the drop area and could go on unloading, so the wait ends at the first
    // frame that shows 4.
    ASSERT_TRUE(runUntil([&] { return stack()->curently_Product_In_Player == 4; }, 2));
    frame();
    EXPECT_EQ(stack()->maxLabel(), "");
    EXPECT_EQ(label.getComponent<bh::Text3D>()->text, "");
}

TEST_F(CarryLoop, MixedStackGivesUpItsLowestBoxAndTheItemsAboveSlideDownWhileItShakesUpward) {
    load(1);
    parkTruck();
    stack()->CurrentRecievingCapacity = 5;
    give(*tray(), 1);  // burger at 0
    give(*pile(), 1);  // box at 1
    give(*tray(), 2);  // burgers at 2 and 3
    // These pointers record the order before the hand-over: burger, box, burger, burger.
    // Afterwards they are only compared, so before[1] is not followed once the box has left the
    // stack.
    std::vector<Item*> before;
    for (auto& r : stack()->AllProductsAvalible) before.push_back(r.get());
    ASSERT_EQ(before.size(), 4u);
    EXPECT_EQ(stack()->getAppListItem(RawMaterial::Box), &before[1]->object());
    EXPECT_EQ(stack()->getAppListItem(RawMaterial::Burger), &before[0]->object());

    stand(*drop());
    ASSERT_TRUE(runUntil([&] { return stack()->coroutineStackScale; }, 2));
    // From here the wave runs: note the frame each remaining item first leaves its rest scale.
    std::vector<int> punchedAt(4, -1);
    for (int f = 0; f < 60; ++f) {
        // The index follows the list as it is now. It may hold three or four items, and punchedAt
        // has four places, so either fits.
        for (size_t i = 0; i < stack()->AllProductsAvalible.size(); ++i) {
            Item* it = stack()->AllProductsAvalible[i].get();
            // The check for a negative value keeps the first frame an item shook; later frames of
            // the same shake do not overwrite it.
            if (punchedAt[i] < 0 && !(it->object().localScale == it->iniscale)) punchedAt[i] = f;
        }
        frame();
    }
    ASSERT_EQ(stack()->AllProductsAvalible.size(), 3u);
    EXPECT_EQ(stack()->AllProductsAvalible[0].get(), before[0]);
    EXPECT_EQ(stack()->AllProductsAvalible[1].get(), before[2]);
    EXPECT_EQ(stack()->AllProductsAvalible[2].get(), before[3]);
    EXPECT_EQ(carried(RawMaterial::Box), 0);
    // The box counts whether it still lies in the row or has already moved into the line, so the
    // check does not depend on how soon the cooker takes it.
    EXPECT_EQ(drop()->CurrentActive_Products + drop()->boxesInLine(), 1);
    for (int i = 0; i < 3; ++i) {
        bh::Vec3 p = stack()->AllProductsAvalible[static_cast<size_t>(i)]->object().localPosition;
        EXPECT_NEAR(p.y, stack()->yPos * static_cast<float>(i), 1e-4) << "item " << i;
        EXPECT_GE(punchedAt[static_cast<size_t>(i)], 0) << "item " << i << " never shook";
    }
    // The two lowest items may leave their rest scale in the same frame, but the third must do so
    // in a later one.
    EXPECT_LE(punchedAt[0], punchedAt[1]);
    EXPECT_LT(punchedAt[1], punchedAt[2]);
}

TEST_F(CarryLoop, TwoQuickHandOversStartOneCloseUpThatPlacesEveryItem) {
    load(1);
    parkTruck();
    stack()->CurrentRecievingCapacity = 6;
    give(*pile(), 2);
    give(*tray(), 2);
    give(*pile(), 2);
    ItemReciver_InPlayer& s = *stack();
    // The count is compared with this starting value, so close-ups begun earlier do not matter.
    int starts = s.closeUpStarts();
    // Two takers in the same frame: the lowest box, then the next.
    for (int k = 0; k < 2; ++k) {
        bh::Object* box = s.getAppListItem(RawMaterial::Box);
        ASSERT_NE(box, nullptr);
        // The hand-over is done by hand, with no frame between the two rounds. The box is looked
        // up before it is removed, and the second lookup must find the next box. From box, box,
        // burger, burger, box, box, the last four remain.
        s.decreaseCounter();
        s.RemoveProductFromList(RawMaterial::Box, *box);
        PoolingManager::Instance()->Destroy(RawMaterial::Box, *box);
        s.ReqReArangeStack();
    }
    EXPECT_EQ(s.closeUpStarts(), starts + 1);
    ASSERT_TRUE(runUntil([&] { return !s.coroutineStackArange_Running; }, 2));
    // The items may still be sliding when the close-up's flag clears, so one flight time and a
    // small margin pass before their heights are read.
    runFor(flight() + 0.05);
    ASSERT_EQ(s.AllProductsAvalible.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(s.AllProductsAvalible[i]->object().localPosition.y,
                    s.yPos * static_cast<float>(i), 1e-4)
            << "item " << i;
}

TEST_F(CarryLoop, PlayerUnloadsBoxesOneFlightAtATimeUntilTheRowIsFull) {
    load(1);
    parkTruck();
    DropArea_Boxes& d = *drop();
    restore(*tray(), orderOf(*tray()).Max_Capacity_of_Products);  // a full tray holds the line
    int rowCap = orderOf(d).Max_Capacity_of_Products;
    // Two places are left in the row, so of the five boxes two are unloaded and three stay with
    // the player.
    restore(d, rowCap - 2);
    stack()->CurrentRecievingCapacity = 5;
    give(*pile(), 5);

    stand(d);
    // A fixed time rather than a wait for the full row, so that a box unloaded beyond the limit
    // would show.
    runFor(3);
    EXPECT_EQ(d.CurrentActive_Products, rowCap);
    EXPECT_EQ(orderOf(d).Current_Capacity_of_Products, 0);
    EXPECT_EQ(carried(RawMaterial::Box), 3);  // a full row refuses the rest
    EXPECT_TRUE(d.SendNext);

    // One box enters the line once the tray has room: exactly one more is unloaded.
    tray()->Deactivate();
    ASSERT_TRUE(runUntil([&] { return d.isprocessing; }, 1));
    // The line's box leaves one place in the row; the player fills it, which brings the row back
    // to rowCap and the stack from 3 to 2.
    runFor(1);
    EXPECT_EQ(d.CurrentActive_Products, rowCap);
    EXPECT_EQ(carried(RawMaterial::Box), 2);
}

TEST_F(CarryLoop, FullTrayStopsTheLineAndTheNextBoxStartsRightAfterAProductIsTaken) {
    load(1);
    parkTruck();
    DropArea_Boxes& d = *drop();
    ProductionArea_Bricks& t = *tray();
    int trayCap = orderOf(t).Max_Capacity_of_Products;
    restore(t, trayCap - 1);
    restore(d, 3);
    // The last free place fills; then the line waits with boxes in the row.
    ASSERT_TRUE(
        runUntil([&] { return t.CurrentActive_Products == trayCap && !d.isprocessing; }, 10));
    EXPECT_EQ(d.CurrentActive_Products, 2);
    // The line must stay idle for as long as the tray is full, not just at the moment it stops.
    runFor(3);
    EXPECT_FALSE(d.isprocessing);
    EXPECT_EQ(d.CurrentActive_Products, 2);

    stand(t);
    ASSERT_TRUE(runUntil([&] { return t.CurrentActive_Products < trayCap; }, 2));
    int framesToStart = 0;
    // The limit of five frames ends the loop if the line never starts; the check below allows only
    // one.
    while (!d.isprocessing && framesToStart < 5) {
        frame();
        ++framesToStart;
    }
    EXPECT_LE(framesToStart, 1);
    EXPECT_TRUE(d.isprocessing);
    EXPECT_EQ(d.CurrentActive_Products, 1);
}

TEST_F(CarryLoop, OneBoxMakesOneProductThroughPointsAToC) {
    load(1);
    parkTruck();
    DropArea_Boxes& d = *drop();
    ProductionArea_Bricks& t = *tray();
    restore(d, 1);
    frame();
    ASSERT_TRUE(d.isprocessing);
    // A box leaves the row's count when its processing starts, not when the product is done.
    EXPECT_EQ(d.CurrentActive_Products, 0);
    EXPECT_FALSE(t.IsProductReceived);
    float cook = ReferenceManager::Instance()->FoodCookingTime;
    // Stops 0.1 seconds short of three cooking times, when the product must not be on the tray
    // yet.
    runFor(3 * cook - 0.1);
    EXPECT_TRUE(d.isprocessing);
    EXPECT_EQ(t.CurrentActive_Products, 0);
    ASSERT_TRUE(runUntil([&] { return !d.isprocessing; }, 5));
    EXPECT_EQ(t.CurrentActive_Products, 1);
    EXPECT_TRUE(t.IsProductReceived);
    // Extra time with an empty row shows that the one box does not yield a second product.
    runFor(2);
    EXPECT_EQ(t.CurrentActive_Products, 1);
}

TEST_F(CarryLoop, LastTargetOfTheLevelIsReachedByNavigationAndStartsThePacking) {
    load(1);
    parkTruck();
    Level_Base* level = Level_Base::Instance();
    ASSERT_NE(level, nullptr);
    // A value other than zero, so that the counter's fall to 0 can serve as the sign of arrival.
    level->actual_GatherAble_Counter = 5;
    bh::Object& target = drop()->object();
    stack()->set_LastTarget_OnLevelComplete(target);
    auto* user = player().getComponent<bh::ThirdPersonUserControl>();
    ASSERT_NE(user, nullptr);
    EXPECT_FALSE(user->enabled());
    ASSERT_TRUE(runUntil([&] { return level->actual_GatherAble_Counter == 0; }, 15));
    bh::Vec3 d = player().position() - target.position();
    // Only the distance along the ground counts, since the player and the target may stand at
    // different heights.
    d.y = 0;
    EXPECT_LT(d.length(), 1.0f);
}
