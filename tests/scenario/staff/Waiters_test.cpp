// Waiters through the game scene: the idle check, the cookers they visit, what they carry to
// which table, the bin, the label above the stack, and a waiter that cannot reach its point.
#include <set>

#include "engine/platform/Log.h"
#include "game/core/ProductPooling_base.h"
#include "game/dining/AICharacterControl.h"
#include "game/progression/PayPad_Base.h"
#include "game/progression/UnlockedParameters_Table.h"
#include "tests/scenario/staff/StaffScene.h"

namespace {

// Starts level 3 cut down to one waiter and chosen tables, so that a test decides what the waiter
// carries and who wants it.
class Waiters : public StaffScene {
  protected:
    /// Level 3 with only waiter 1 hired, only the tables whose number is in `tablesOpen`
    /// bought, and the truck parked (the trays stay empty unless a test fills them).
    void startWithOneWaiter(std::initializer_list<int> tablesOpen = {1, 2, 3},
                            const std::function<void()>& more = {}) {
        // These changes run on the loaded level before its first frame, so the areas initialise
        // with the status given here and need no pad to be paid.
        start(3, [&] {
            hire("WaiterArea_2", false);
            hire("BoxWorkerArea_1", false);
            // The walk ends at the first number without a table, so it relies on the tables being
            // numbered from 1 without gaps.
            for (int k = 1; Table_Base* t = table(k); ++k) {
                bool open = false;
                for (int n : tablesOpen) open |= n == k;
                t->getComponent<UnlockedParameters_Table>()->AreaStatus =
                    open ? Status::Unlocked : Status::Locked;
            }
            parkTruck();
            // Runs last, so a test's own changes win over the ones above.
            if (more) more();
        });
    }
    /// Waits until table k's group is seated, then gives it the order `lines`.
    void seatAndOrder(int k, std::vector<Order> lines) {
        // The order is set only once the group sits, so the test's lines apply to a group that is
        // at the table.
        ASSERT_TRUE(waitSeated(*table(k)));
        setOrder(*table(k), std::move(lines));
    }
};

// With only cooker 1 bought, the waiter's index still steps through all three cookers, but each
// pick-up must lead to cooker 1's point.
TEST_F(Waiters, VisitCookerOneInPlaceOfLockedOnesWhileTheirIndexCycles) {
    startWithOneWaiter({1, 2, 3}, [&] { openCookers({1}); });
    WaiterAI_TableServing& w = *waiter(1);
    bh::Object* point = find("Cooker_1/WaiterPoint");
    std::vector<int> indices;
    long long errands = w.errandCount();
    // Ends after nine pick-ups or at 200 s of world time, whichever comes first; the size check
    // below tells the two apart.
    while (indices.size() < 9 && world->time().time < 200) {
        frame();
        // A changed errand count marks a new errand, so each one is looked at once, however many
        // frames it lasts.
        if (w.errandCount() == errands) continue;
        errands = w.errandCount();
        // Trips to a table or to the bin are errands too, but only pick-ups say anything about the
        // cooker index.
        if (std::string(w.stateName()) != "toPickUp") continue;
        ASSERT_EQ(w.errandTarget(), point) << "index " << w.current_UnlockCooker;
        indices.push_back(w.current_UnlockCooker);
    }
    ASSERT_EQ(indices.size(), 9u);
    // After the first trip (index 0), the index runs 1, 2, 0, 1, 2, 0, ...
    for (size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int>(i % 3));
}

TEST_F(Waiters, StartOnlyOnceTheQueueHoldsATable) {
    startWithOneWaiter({});
    WaiterAI_TableServing& w = *waiter(1);
    runFor(20);
    EXPECT_EQ(w.Enum_waiterStatus, WaiterStatus::Idle);
    EXPECT_EQ(w.errandCount(), 0);
    // Opens table 1 by hand in the middle of the run, so the waiter is known to have idled for
    // want of a table.
    table(1)->Initialize();
    ASSERT_TRUE(runUntil([&] { return queue().Is_orderAvailable(); }, 60));
    // The idle waiter looks at the queue once per poll, so it may notice the order up to a full
    // poll late; the 0.05 s leaves room for the frames.
    EXPECT_TRUE(runUntil([&] { return w.Enum_waiterStatus == WaiterStatus::Serving; },
                         WaiterAI_TableServing::kIdlePollSeconds + 0.05));
    EXPECT_STREQ(w.stateName(), "toPickUp");
}

TEST_F(Waiters, FourBurgersForATableNeedingThreeLeaveOneForLater) {
    startWithOneWaiter({1});
    WaiterAI_TableServing& w = *waiter(1);
    seatAndOrder(1, {{RawMaterial::Burger, 3}});
    // Room for five lets all four burgers land, one more than the order needs.
    carriedBy(w).CurrentRecievingCapacity = 5;
    giveTo(w, *trayFor(RawMaterial::Burger), 4);
    const long long thrown = bin()->thrownCount();
    // Makes the waiter choose its table now, with the burgers it was given, in place of waiting
    // for a cooker trip to end.
    w.SetTargetOfTable();
    EXPECT_STREQ(w.stateName(), "toDrop");
    ASSERT_TRUE(runUntil([&] { return std::string(w.stateName()) != "toDrop"; }, 30));
    // At the table until the order is served, then on to the next cooker with the leftover.
    ASSERT_TRUE(runUntil([&] { return std::string(w.stateName()) == "toPickUp"; }, 30));
    // The waiter may leave while the last burger is still flying, so landed and arriving ones are
    // added up: 3 of the 4 went to the table and 1 stays in the stack.
    EXPECT_EQ(zone(*table(1)).deliveredCount() + zone(*table(1)).arrivingCount(), 3);
    EXPECT_EQ(carriedOf(w, RawMaterial::Burger), 1);
    EXPECT_EQ(bin()->thrownCount(), thrown);
    // The empty trays send it on until a choice of table finds nobody wanting it: the bin.
    ASSERT_TRUE(runUntil([&] { return bin()->thrownCount() == thrown + 1; }, 60));
    EXPECT_EQ(carriedBy(w).curently_Product_In_Player, 0);
}

// Calls start directly because the fixture's own helper would leave waiter 2 unhired.
TEST_F(Waiters, TwoWaitersServeOneTableTogetherAndBothGoOn) {
    start(3, [&] {
        hire("BoxWorkerArea_1", false);
        for (int k = 2; Table_Base* t = table(k); ++k)
            t->getComponent<UnlockedParameters_Table>()->AreaStatus = Status::Locked;
    });
    parkTruck();
    // Six burgers are exactly two loads of three, so neither waiter can complete the order alone.
    seatAndOrder(1, {{RawMaterial::Burger, 6}});
    for (int k : {1, 2}) {
        carriedBy(*waiter(k)).CurrentRecievingCapacity = 3;
        // Loading runs frames, so waiter 1 is already on its way while waiter 2 still receives its
        // burgers.
        giveTo(*waiter(k), *trayFor(RawMaterial::Burger), 3);
        waiter(k)->SetTargetOfTable();
    }
    ASSERT_TRUE(runUntil([&] { return zone(*table(1)).deliveredCount() == 6; }, 40));
    for (int k : {1, 2}) {
        EXPECT_EQ(carriedBy(*waiter(k)).curently_Product_In_Player, 0) << k;
        // Each waiter must leave by itself once the order is complete, also the one whose burgers
        // were not the last to land.
        EXPECT_TRUE(runUntil([&] { return std::string(waiter(k)->stateName()) == "toPickUp"; }, 5))
            << "waiter " << k << " stays " << waiter(k)->stateName();
    }
}

TEST_F(Waiters, ThrowProductsNobodyNeedsAndLeaveTheBinOnceTheirListIsEmpty) {
    startWithOneWaiter({});
    WaiterAI_TableServing& w = *waiter(1);
    // With no table in the queue the waiter would stay idle, so its status is set by hand before
    // it is given anything to get rid of.
    w.Enum_waiterStatus = WaiterStatus::Serving;
    giveTo(w, *trayFor(RawMaterial::Burger), 3);
    ProductPooling_base& pool = *PoolingManager::Instance()->poolFor(RawMaterial::Burger);
    w.SetTargetOfTable();
    EXPECT_STREQ(w.stateName(), "toBin");
    ASSERT_TRUE(runUntil([&] { return w.IsAtGarbadgeSpot; }, 30));
    const double arrived = world->time().time;
    // It walks off with the last product still in the air; that one lands by itself.
    ASSERT_TRUE(runUntil([&] { return std::string(w.stateName()) == "toPickUp"; }, 5));
    // The first burger is thrown on arrival, the second one interval later and the third after
    // two. The list is then empty, so the waiter leaves after two intervals and not three, with
    // one burger still in the air.
    EXPECT_NEAR(world->time().time - arrived, 2 * GarbageSystem::kThrowSeconds, 0.2);
    EXPECT_EQ(bin()->inTheAir(), 1);
    EXPECT_TRUE(carriedBy(w).AllProductsAvalible.empty());
    ASSERT_TRUE(runUntil([&] { return bin()->inTheAir() == 0; }, 2));
    EXPECT_EQ(bin()->thrownCount(), 3);
    // As many free burgers as were ever created means that each one thrown went back to its pool.
    EXPECT_EQ(pool.createdCount(), static_cast<int>(pool.Free_Pool.size()));
    EXPECT_TRUE(bin()->SendNext_Waiter);
}

TEST_F(Waiters, ClosingGapsWhileItemsLeaveEndsWithEveryItemInItsPlaceAndTheFlagsCleared) {
    startWithOneWaiter({});
    WaiterAI_TableServing& w = *waiter(1);
    ItemReciver_Waiter_AI& s = carriedBy(w);
    s.CurrentRecievingCapacity = 5;
    giveTo(w, *trayFor(RawMaterial::Burger), 5);
    // The count before the takers come, so that only the closing up caused by this test is
    // measured.
    const int starts = s.closeUpStarts();
    // Three takers one frame apart, the way tables take products: each closes the gap after it.
    std::vector<bh::Object*> taken;
    for (int i = 0; i < 3; ++i) {
        bh::Object* item = s.getAppListItem(RawMaterial::Burger);
        ASSERT_NE(item, nullptr);
        // The counter and the list are kept separately, so a taker updates both. It asks for the
        // rearranging last, when the list no longer holds the item.
        s.decreaseCounter();
        s.RemoveProductFromList(RawMaterial::Burger, *item);
        item->setParent(nullptr, true);
        taken.push_back(item);
        s.ReqReArangeStack();
        frame();
    }
    // Three requests one frame apart start a single closing up; the later two are taken in by the
    // one already running.
    EXPECT_EQ(s.closeUpStarts(), starts + 1);
    ASSERT_TRUE(
        runUntil([&] { return !s.coroutineStackArange_Running && !s.coroutineStackScale; }, 3));
    // Leaves time for moves still under way to finish before the places are compared.
    runFor(2 * flight());
    ASSERT_EQ(s.AllProductsAvalible.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        bh::Vec3 d = s.AllProductsAvalible[static_cast<size_t>(i)]->object().localPosition -
                     s.slotPosition(i);
        // The limit is on the squared distance, so each item must lie within 0.001 of its slot.
        EXPECT_LT(d.x * d.x + d.y * d.y + d.z * d.z, 1e-6f) << i;
    }
    // The items taken belong to no stack or table any more, so the test returns them to their pool
    // itself.
    for (bh::Object* item : taken) PoolingManager::Instance()->Destroy(RawMaterial::Burger, *item);
}

TEST_F(Waiters, AreHiredOnTheirPadAndCarryWhatTheirLadderAllows) {
    // The StaffScene constructor sets this to true, so it is cleared before the level opens to
    // begin with nobody hired.
    staffHired = false;
    start(3);
    WaiterAI_TableServing& w = *waiter(1);
    ASSERT_FALSE(w.object().activeInHierarchy());
    // This one sum is meant for both pads, the hire first and the upgrade after it.
    purse().AddCash(2000);
    auto* hirePad = get<PayPad_Base>("Staff/WaiterPad_1");
    ASSERT_NE(hirePad, nullptr);
    // The player stays on the pad until the waiter appears, then steps away so that no more is
    // paid there.
    player().setPosition(hirePad->object().position());
    ASSERT_TRUE(runUntil([&] { return w.object().activeInHierarchy(); }, 60));
    away();
    EXPECT_EQ(carriedBy(w).CurrentRecievingCapacity, 3);
    // Once a table is queued, its first idle check sends it out.
    ASSERT_TRUE(runUntil([&] { return w.Enum_waiterStatus == WaiterStatus::Serving; }, 60));
    auto* upgradePad = get<PayPad_Base>("Staff/WaiterUpgradePad_1");
    ASSERT_NE(upgradePad, nullptr);
    EXPECT_TRUE(upgradePad->object().activeInHierarchy());
    player().setPosition(upgradePad->object().position());
    // One step of the waiter's ladder raises its load from 3 to 4.
    ASSERT_TRUE(runUntil([&] { return carriedBy(w).CurrentRecievingCapacity == 4; }, 60));
    away();
}

// A stack's capacity, how many items it is given and the text expected above it.
struct LabelCase {
    int capacity, items;
    const char* label;
};
class WaiterLabel : public Waiters, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(WaiterLabel, ShowsMaxOnlyWhenTheStackIsFull) {
    // Without tables the waiter stays idle and keeps its items, so the count cannot change before
    // the label is read.
    startWithOneWaiter({});
    WaiterAI_TableServing& w = *waiter(1);
    carriedBy(w).CurrentRecievingCapacity = GetParam().capacity;
    giveTo(w, *trayFor(RawMaterial::Burger), GetParam().items);
    frame();
    // The text worked out by the stack and the text shown on screen are checked separately, since
    // the second is a copy that could lag behind.
    EXPECT_EQ(carriedBy(w).maxLabel(), GetParam().label);
    EXPECT_EQ(carriedBy(w).maxItemText->text, GetParam().label);
}
// Full at 5 and at 3 shows that the label follows the capacity and no fixed number; 4 of 5 is the
// nearest miss, and 0 of 3 the empty stack.
INSTANTIATE_TEST_SUITE_P(Cases, WaiterLabel,
                         ::testing::Values(LabelCase{5, 5, "MAX"}, LabelCase{5, 4, ""},
                                           LabelCase{3, 3, "MAX"}, LabelCase{3, 0, ""}));

// One way to make cooker 1's point impossible to reach; the name becomes the suffix of the test's
// name.
struct UnreachableCase {
    const char* name;
    bool removePoint;  // else the point moves far off the walkable floor
};
class UnreachablePoint : public Waiters, public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachablePoint, IsLoggedOnceAndTheWaiterTakesItsNextErrand) {
    int errors = 0;
    // Counts only error lines that name Cooker_1, so other messages cannot disturb the result. It
    // is in place before the level starts, so the first report is counted too.
    int sink = bh::Log::addSink([&](bh::LogLevel l, std::string_view line) {
        if (l == bh::LogLevel::Error && line.find("Cooker_1") != std::string_view::npos) ++errors;
    });
    bh::Log::setLevel(bh::LogLevel::Error);
    bh::Log::setConsoleOutput(false);
    startWithOneWaiter({1, 2, 3}, [&] {
        // With the other cookers locked, each pick-up leads to the same broken point and the
        // failure repeats.
        openCookers({1});
        auto* cooker = get<UnlockedParameters_Cooker>("Cooker_1");
        if (GetParam().removePoint)
            cooker->WaiterStaning_position = nullptr;
        else
            cooker->WaiterStaning_position->setPosition(bh::Vec3{0, 0, 400});
    });
    WaiterAI_TableServing& w = *waiter(1);
    ASSERT_TRUE(runUntil([&] { return w.unreachableCount() > 0; }, 30));
    EXPECT_STREQ(w.stateName(), "waiting");
    // One poll later it takes its next errand (here the same cooker again).
    const long long errands = w.errandCount();
    // Stops 0.05 s short of the poll, when no new errand may have begun; the 0.1 s after it ends
    // 0.05 s past the poll, when exactly one has.
    runFor(WaiterAI_TableServing::kIdlePollSeconds - 0.05);
    EXPECT_EQ(w.errandCount(), errands);
    runFor(0.1);
    EXPECT_EQ(w.errandCount(), errands + 1);
    runFor(30);
    // The waiter has failed at least three times by now, yet the error count stays at one: a
    // repeated failure is counted but not logged again.
    EXPECT_GT(w.unreachableCount(), 2);
    EXPECT_EQ(errors, 1);
    // The sink writes to a local variable of this test, so it is removed here, and console output
    // is turned back on for the tests that follow.
    bh::Log::removeSink(sink);
    bh::Log::setConsoleOutput(true);
}
INSTANTIATE_TEST_SUITE_P(Cases, UnreachablePoint,
                         ::testing::Values(UnreachableCase{"no_point", true},
                                           UnreachableCase{"off_the_floor", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
