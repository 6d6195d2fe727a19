// Box workers and followers through the game scene: loading at the pile, unloading at a drop
// area with little room, the cookers they visit, the idle check, a walk set again after a newer
// errand, and a follower keeping its slot behind the player.
#include <set>

#include "game/dining/AICharacterControl.h"
#include "tests/scenario/staff/StaffScene.h"

namespace {

class Workers : public StaffScene {
  protected:
    /// Level 3 with only the box worker hired and the truck parked (the pile changes only by
    /// the test's hand).
    void startWithBoxWorker(const std::function<void()>& more = {}) {
        start(3, [&] {
            hire("WaiterArea_1", false);
            hire("WaiterArea_2", false);
            parkTruck();
            if (more) more();
        });
    }
    bh::Object* controlTarget(Staff_Base& s) const {
        return s.getComponent<AICharacterControl>()->target.get();
    }
};

TEST_F(Workers, CapacityThreeLeavesThePileWithThreeAndGoesOnFromARowWithRoomForTwo) {
    startWithBoxWorker();
    WaiterAI_Cooker_Serving& w = *boxWorker();
    ASSERT_TRUE(runUntil([&] { return w.Enum_waiterStatus == WaiterStatus::Serving; }, 3));
    carriedBy(w).CurrentRecievingCapacity = 3;
    // From the pile it goes on to cooker 2's drop area (its index moves on as it leaves).
    // A full tray keeps that row from moving boxes into its cooking line.
    restore(*tray(2), orderOf(*tray(2)).Max_Capacity_of_Products);
    restore(*drop(2), orderOf(*drop(2)).Max_Capacity_of_Products - 2);
    restore(*pile(), 10);
    w.current_UnlockCooker = 0;
    w.setTargetToBoxesArea_PickUp_Pos();
    ASSERT_TRUE(runUntil([&] { return std::string(w.stateName()) == "toDrop"; }, 30));
    EXPECT_EQ(w.errandTarget(), find("Cooker_2/WorkerPoint"));
    EXPECT_TRUE(runUntil([&] { return carriedBy(w).inFlightCount() == 0; }, 2));
    EXPECT_EQ(carriedOf(w, RawMaterial::Box), 3);
    EXPECT_EQ(pile()->CurrentActive_Products, 7);
    ASSERT_TRUE(runUntil([&] { return w.errandTarget() == find("Cooker_3/WorkerPoint"); }, 30));
    EXPECT_EQ(carriedOf(w, RawMaterial::Box), 1);
    EXPECT_EQ(drop(2)->CurrentActive_Products + drop(2)->arrivingCount(),
              orderOf(*drop(2)).Max_Capacity_of_Products);
}

struct OnlyCookerOne {
    const char* helper;
    const char* point;
};
class OnlyCookerOneOpen : public Workers, public ::testing::WithParamInterface<OnlyCookerOne> {};

TEST_P(OnlyCookerOneOpen, EveryTripGoesToCookerOne) {
    start(3, [&] { openCookers({1}); });
    Staff_Base* s = get<Staff_Base>(std::string("Staff/") + GetParam().helper);
    ASSERT_NE(s, nullptr);
    bh::Object* point = find(GetParam().point);
    const std::string toCooker = s == boxWorker() ? "toDrop" : "toPickUp";
    std::set<int> indices;
    int trips = 0;
    long long errands = s->errandCount();
    const double end = world->time().time + 240;
    while (trips < 6 && world->time().time < end) {
        frame();
        if (s->errandCount() == errands) continue;
        errands = s->errandCount();
        if (s->stateName() != toCooker) continue;
        ++trips;
        indices.insert(s->current_UnlockCooker);
        ASSERT_EQ(s->errandTarget(), point) << "index " << s->current_UnlockCooker;
    }
    EXPECT_EQ(trips, 6);
    EXPECT_GE(indices.size(), 2u);
}
INSTANTIATE_TEST_SUITE_P(Cases, OnlyCookerOneOpen,
                         ::testing::Values(OnlyCookerOne{"BoxWorker_1", "Cooker_1/WorkerPoint"},
                                           OnlyCookerOne{"Waiter_1", "Cooker_1/WaiterPoint"}));

TEST_F(Workers, DoNotStartBeforeACookerIsOpenAndStartWithinTwoSecondsAfter) {
    startWithBoxWorker([&] { openCookers({}); });
    WaiterAI_Cooker_Serving& w = *boxWorker();
    runFor(10);
    EXPECT_EQ(w.Enum_waiterStatus, WaiterStatus::Idle);
    levelRoot()->UnlockedParameters[0]->AreaStatus = Status::Unlocked;
    ASSERT_TRUE(runUntil([&] { return w.Enum_waiterStatus == WaiterStatus::Serving; },
                         WaiterAI_Cooker_Serving::kIdlePollSeconds + 0.05));
    EXPECT_EQ(w.errandTarget(), pile()->WaiterPickUp_Position.get());
}

TEST_F(Workers, AWalkSetAgainKeepsANewerErrand) {
    startWithBoxWorker();
    WaiterAI_Cooker_Serving& w = *boxWorker();
    ASSERT_TRUE(runUntil([&] { return w.Enum_waiterStatus == WaiterStatus::Serving; }, 3));
    w.setTargetToBoxesArea_PickUp_Pos();
    w.TakeSomeDelay_and_MoneToNextCooker();  // before the pile walk is set again
    bh::Object* drop = w.errandTarget();
    ASSERT_NE(drop, pile()->WaiterPickUp_Position.get());
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(controlTarget(w), drop);
    EXPECT_EQ(w.errandTarget(), drop);
}

TEST_F(Workers, AFollowerKeepsItsSlotWhileThePlayerTurnsAndSlowsWhenItStops) {
    startWithBoxWorker();
    auto* pad = get<ProductionArea_Workers>("Staff/WorkerPad");
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(runUntil([&] { return pad->CurrentActive_Products > 0; }, 5));
    auto* line = player().getComponent<WorkerReciever_In_Player>();
    player().setPosition(pad->object().position());
    ASSERT_TRUE(runUntil([&] { return line->curently_Worrker_In_Player > 0; }, 5));
    away();
    bh::Object* follower = line->workers().front().get();
    ASSERT_NE(follower, nullptr);
    WorkerAI& f = *follower->getComponent<WorkerAI>();
    EXPECT_TRUE(f.enabled());
    bh::Object* slot = line->workers_In_Player.front().get();
    EXPECT_EQ(f.target.get(), slot);
    runFor(3);
    EXPECT_LT(distance(follower->position(), slot->position()), 0.1f);
    // The player turns round: the slot swings to the other side and the follower follows.
    player().setEulerAngles(bh::Vec3{0, 180, 0});
    runFor(0.1);
    EXPECT_GT(f.blend(), 1.0f);
    runFor(3);
    EXPECT_LT(distance(follower->position(), slot->position()), 0.1f);
    // Once the slot stands still, Blend falls smoothly toward 0.
    float before = f.blend();
    for (int i = 0; i < 30; ++i) {
        runFor(0.1);
        EXPECT_LE(f.blend(), before + 1e-4f);
        before = f.blend();
    }
    EXPECT_LT(before, 0.05f);
}

}  // namespace
