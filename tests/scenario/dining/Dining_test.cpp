// The dining room through real level scenes: groups, orders and bubbles, the player's and a
// waiter's deliveries, eating, the coin stack and the customer pool.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/data/Instantiate.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/All_Raw_Material_Info.h"
#include "game/level/Tutorial_Manager.h"
#include "game/player/CarrierErrands.h"
#include "tests/scenario/dining/DiningScene.h"

namespace {

/// A waiter's errands as the table calls them.
struct FakeWaiter : bh::Component, CarrierErrands {
    BH_COMPONENT(FakeWaiter)
  public:
    // Plain counters with no movement behind them, so a test reads which errand the table chose
    // and the waiter stays where it was put.
    int toCooker = 0, toTable = 0;
    void TakeSomeDelay_and_MoneToNextCooker() override { ++toCooker; }
    void SetTargetOfTable() override { ++toTable; }
};

// Counts the calls and also sets the delivery pref to 1, which the tutorial test puts to 0
// beforehand; that test then expects one call for three landed burgers.
struct CountingTutorial : Tutorial_Manager {
    int burgers = 0;
    void Burger_delivered_at_Table() override {
        ++burgers;
        bh::PlayerPrefs::SetInt(DeliverBurger_To_Table_Pref, 1);
    }
};

/// Collects the error lines logged while it lives.
struct LogLines {
    std::vector<std::string> lines;
    // The id addSink returned; the destructor needs it to take the right sink out again.
    int sink;
    LogLines() {
        bh::Log::setLevel(bh::LogLevel::Error);
        bh::Log::setConsoleOutput(false);
        // The sink captures `this` and writes into `lines`, so the object must stay where it was
        // built and the sink must be gone before `lines` is destroyed.
        sink =
            bh::Log::addSink([this](bh::LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    // Leaves the log at Off with console output on, whatever was set before the object was made,
    // so nesting two of these would silence the outer one once the inner ends.
    ~LogLines() {
        bh::Log::removeSink(sink);
        bh::Log::setConsoleOutput(true);
        bh::Log::setLevel(bh::LogLevel::Off);
    }
    // Counts lines and not occurrences: a line that holds `part` twice counts once.
    int count(const std::string& part) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
};

}  // namespace

// Fixture for the tests below. loadWithGroup tries seeds until a table calls a group of the wanted
// size, waitSeated from the base then brings it to a published order, and feed serves that order
// to the end. Tests that need exact amounts overwrite the drawn order with setOrder after the
// group has sat, since sitting down is what adds the wishes.
class Dining : public DiningScene {
  protected:
    /// Carries what the table's open lines want and stands at it until nothing is left to
    /// deliver (the player's capacity is 5, so in several rounds).
    void feed(Table_Base& t) {
        Order_UI_Manager& o = order(t);
        // Twelve rounds are a ceiling that keeps an order that cannot be finished from hanging the
        // test; feed itself reports nothing then, so callers check the result, for example by
        // waiting for the coin stack.
        for (int round = 0; round < 12 && o.HasOpenLine(); ++round) {
            // The player leaves the table before loading up. The loop below walks `o.orders` while
            // carry runs frames, and a delivery in that time could remove a line under the
            // iteration.
            away();
            frame();
            for (const Order& line : o.orders)
                if (line.Quantity > 0) {
                    // Worked out anew for each line because carry has just changed the load. With
                    // capacity 5, an empty stack and lines of 4 Burger and 3 Fish, the first line
                    // takes 4, leaving room for 1, so one Fish goes along and two wait for the
                    // next round.
                    int room =
                        stack()->CurrentRecievingCapacity - stack()->curently_Product_In_Player;
                    // Products of this kind left from an earlier round count towards the line:
                    // with 1 carried of 4 wanted, and room for 4, three more are fetched.
                    int n = std::min(room, line.Quantity - carried(line.rawMaterial));
                    if (n > 0) carry(line.rawMaterial, n);
                }
            standAt(t);
            // Ends when the order is complete or the stack is empty, whichever comes first; a
            // timeout after 10 s simply leads into the next round.
            runUntil([&] { return !o.HasOpenLine() || stack()->curently_Product_In_Player == 0; },
                     10);
            // A product leaves the stack and its line when it takes off, so two more flight times
            // let the last ones land before the player moves.
            runFor(2 * flight());
        }
        away();
    }
    /// The first group of `k`'s table in seed order whose size satisfies `want`, the level
    /// loaded with that seed; false if no seed of 1..40 gives one.
    bool loadWithGroup(int level, int k, const std::function<bool(int)>& want) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            loadDining(level, seed);
            // The size is known as soon as the group is called, well before anyone sits. If no
            // group is called within 20 s the search ends at once and does not go on to the next
            // seed.
            if (!runUntil([&] { return table(k)->totalCuustomerRquested > 0; }, 20)) return false;
            // The level stays loaded with this seed and the group still on its way, so the caller
            // can watch it arrive.
            if (want(table(k)->totalCuustomerRquested)) return true;
        }
        return false;
    }
};

// Checks the range of group sizes over 24 seeds: a table with several seats keeps one free, while
// a single seat is still filled.
TEST_F(Dining, AFourSeatTableNeverSeatsFourAndAOneSeatTableAlwaysOne) {
    // Level 3: Table_1 has four seats, Table_2 one, Table_3 three.
    int sizes[4] = {};
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        loadDining(3, seed);
        ASSERT_TRUE(runUntil([&] { return table(1)->totalCuustomerRquested > 0; }, 20));
        ASSERT_EQ(table(1)->customerPos_ArondTable.size(), 4u);
        ASSERT_EQ(table(2)->customerPos_ArondTable.size(), 1u);
        int four = table(1)->totalCuustomerRquested;
        ASSERT_GE(four, 1);
        // These bounds also guard the count below: `sizes` has indices 0 to 3, so a group of four
        // would write past its end.
        ASSERT_LE(four, 3) << "seed " << seed;
        ++sizes[four];
        EXPECT_EQ(table(2)->totalCuustomerRquested, 1) << "seed " << seed;
        EXPECT_LE(table(3)->totalCuustomerRquested, 2) << "seed " << seed;
        // The list holds the whole group from the moment it is called, not just those who have sat
        // down.
        EXPECT_EQ(table(1)->DummyCustomerList.size(), static_cast<size_t>(four));
    }
    // The product is zero as soon as one size is missing: 10, 14 and 0 groups give 0, whatever the
    // other two are.
    EXPECT_GT(sizes[1] * sizes[2] * sizes[3], 0) << "every size from 1 to 3 comes up";
}

// First part: one kind on sale, so whatever a group draws has to add up in a single line. Second
// part: the normal range, where the number of lines is limited by the number of customers.
TEST_F(Dining, CustomersWhoDrawTheSameKindShareOneLine) {
    bool sawShared = false;
    for (uint64_t seed = 1; seed <= 30 && !sawShared; ++seed) {
        loadDining(2, seed);
        // Has to come before the group sits, because the wishes are drawn from the cookers open at
        // that time.
        onlySell(RawMaterial::Burger);
        Table_Base& t = *table(2);  // four seats
        ASSERT_TRUE(waitSeated(t));
        Order_UI_Manager& o = order(t);
        ASSERT_EQ(o.orders.size(), 1u) << "one kind on sale, one line";
        EXPECT_EQ(o.orders[0].rawMaterial, RawMaterial::Burger);
        EXPECT_EQ(o.orders[0].Quantity, o.RequestedOrderAmount);
        // Each customer wants one to three pieces, so a group of three must add up to between 3
        // and 9.
        EXPECT_GE(o.RequestedOrderAmount, t.totalCuustomerRquested);
        EXPECT_LE(o.RequestedOrderAmount, 3 * t.totalCuustomerRquested);
        // A single customer would give one line anyway; only a group of two or more shows the
        // sharing, so seeds are tried until one comes up.
        sawShared = t.totalCuustomerRquested >= 2;
    }
    EXPECT_TRUE(sawShared) << "a group of two or more came up";
    // With two kinds on sale the lines keep their kinds apart, one line per kind at most.
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        loadDining(2, seed);
        Table_Base& t = *table(2);
        ASSERT_TRUE(waitSeated(t));
        Order_UI_Manager& o = order(t);
        EXPECT_LE(o.orders.size(), static_cast<size_t>(t.totalCuustomerRquested));
        EXPECT_EQ(total(o), o.RequestedOrderAmount);
        if (o.orders.size() == 2) {
            EXPECT_NE(o.orders[0].rawMaterial, o.orders[1].rawMaterial);
        }
    }
}

TEST_F(Dining, TheBubbleAppearsOnlyWhenTheLastCustomerSitsShowingEveryLine) {
    // At least two customers are needed, or there would be no time in which some sit and others
    // still walk.
    ASSERT_TRUE(loadWithGroup(2, 2, [](int n) { return n >= 2; }));
    Table_Base& t = *table(2);
    Order_UI_Manager& o = order(t);
    int lastSeated = 0;
    while (!o.isPublished()) {
        ASSERT_LT(world->time().time, 80.0) << "the group never sat";
        // Checked only while someone is missing: between the last arrival and the publishing both
        // counts are equal, and the bubble may be either way.
        if (t.totalCustomerReched < t.totalCuustomerRquested) {
            EXPECT_FALSE(bubbleShown(t));
            EXPECT_FALSE(queue().isQueued(&o));
        }
        if (t.totalCustomerReched > lastSeated) {
            lastSeated = t.totalCustomerReched;
            // An arrival adds at least one piece, so after two have sat the lines must hold two or
            // more, even though nothing is shown yet.
            EXPECT_GE(total(o), lastSeated) << "each arrival adds its wish";
        }
        frame();
    }
    EXPECT_EQ(t.totalCustomerReched, t.totalCuustomerRquested);
    EXPECT_TRUE(bubbleShown(t));
    EXPECT_TRUE(queue().isQueued(&o));
    // Walks the slots and not the lines, so slots left over are checked to be hidden as well.
    for (size_t i = 0; i < o.order_UI_Infos.size(); ++i) {
        Order_UI_Info& slot = *o.order_UI_Infos[i];
        if (i < o.orders.size()) {
            EXPECT_TRUE(slot.object().activeSelf());
            EXPECT_EQ(slot.ProductQuantity->text, std::to_string(o.orders[i].Quantity));
            EXPECT_EQ(slot.ProductImage->sprite.name,
                      std::string("Icon_") + toString(o.orders[i].rawMaterial));
        } else {
            EXPECT_FALSE(slot.object().activeSelf());
        }
    }
}

TEST_F(Dining, APlayerWithFiveBurgersHandsOverExactlyThreeOnePerFlight) {
    loadDining(1);
    Table_Base& t = *table(1);
    ASSERT_TRUE(waitSeated(t));
    // Five carried against three wanted: the handover has to stop because the order is complete,
    // not because the stack runs out.
    setOrder(t, {{RawMaterial::Burger, 3}});
    carry(RawMaterial::Burger, 5);
    standAt(t);
    std::vector<double> landings;
    double dismissed = -1;
    long long seen = zone(t).deliveredCount();
    while (world->time().time < 40 && dismissed < 0) {
        frame();
        // Notes one time per frame in which the count changed. Two products landing in the same
        // frame would leave fewer than three entries and fail the size check below.
        if (zone(t).deliveredCount() != seen) {
            seen = zone(t).deliveredCount();
            landings.push_back(world->time().time);
        }
        if (t.groupsDismissed() > 0) dismissed = world->time().time;
    }
    ASSERT_EQ(landings.size(), 3u);
    for (size_t i = 1; i < landings.size(); ++i)
        EXPECT_GE(landings[i] - landings[i - 1], flight() - 1e-6);
    EXPECT_EQ(carried(RawMaterial::Burger), 2) << "two stay with the player";
    EXPECT_FALSE(queue().isQueued(&order(t)));
    EXPECT_FALSE(bubbleShown(t));
    // One customer eats the three, one after another, EatingTime each.
    ASSERT_GT(dismissed, 0);
    // Takes the longest EatingTime among the customers made, as the wait is measured against it.
    float eating = 0;
    for (const auto& c : customers().made()) eating = std::max(eating, c->EatingTime);
    // Eating cannot begin before the first landing, so three meals must fit between it and the
    // dismissal; with an EatingTime of 2 s that is at least 6 s, less 0.1 s for frame steps.
    EXPECT_GE(dismissed - landings.front(), 3 * eating - 0.1);
    EXPECT_NE(t.coinStack(), nullptr);
}

TEST_F(Dining, BurgerThenFishLinesWithOnlyFishCarriedSkipThenServeThenClearTheFinishedLine) {
    loadDining(3);  // Burger, Sandwich, Fish
    Table_Base& t = *table(3);
    ASSERT_TRUE(waitSeated(t));
    setOrder(t, {{RawMaterial::Burger, 1}, {RawMaterial::Fish, 1}});
    carry(RawMaterial::Fish, 1);
    ProductDeliver_AtTable& z = zone(t);
    // Starts the check at the Burger line. The player is not at the table, so the direct calls
    // below are what move the index, one step at a time.
    z.checkCurrentOrder = 0;
    z.Deliverorder_Player(playerCollider());
    EXPECT_EQ(z.checkCurrentOrder, 1) << "the Burger line is skipped";
    EXPECT_EQ(z.arrivingCount(), 0);
    EXPECT_EQ(order(t).orders[0].Quantity, 1);
    z.Deliverorder_Player(playerCollider());
    EXPECT_EQ(z.arrivingCount(), 1) << "the second check serves the Fish";
    // The quantity drops at take-off: the Fish is still in the air here, yet its line already
    // reads 0.
    EXPECT_EQ(order(t).orders[1].Quantity, 0);
    EXPECT_EQ(order(t).order_UI_Infos[1]->ProductQuantity->text, "0");
    ASSERT_TRUE(runUntil([&] { return z.arrivingCount() == 0; }, 2));
    // After the last of the two lines the index wraps round to the first.
    EXPECT_EQ(z.checkCurrentOrder, 0);
    EXPECT_TRUE(z.SendNext_Player);

    // The finished line goes and the bubble closes up: slot 0 Burger 1, slot 1 hidden.
    z.Deliverorder_Player(playerCollider());
    // The first of these two calls skips Burger again and moves to index 1; this one meets the
    // Fish line at 0 and removes it.
    z.Deliverorder_Player(playerCollider());
    Order_UI_Manager& o = order(t);
    ASSERT_EQ(o.orders.size(), 1u);
    EXPECT_EQ(o.orders[0].rawMaterial, RawMaterial::Burger);
    EXPECT_TRUE(o.order_UI_Infos[0]->object().activeSelf());
    EXPECT_EQ(o.order_UI_Infos[0]->ProductQuantity->text, "1");
    EXPECT_EQ(o.order_UI_Infos[0]->ProductImage->sprite.name, "Icon_Burger");
    EXPECT_FALSE(o.order_UI_Infos[1]->object().activeSelf());
    EXPECT_TRUE(bubbleShown(t));
    EXPECT_TRUE(queue().isQueued(&o)) << "the Burger is still wanted";
}

TEST_F(Dining, AGroupOfThreeLeavesALargeStackWhoseCollectionPaysFifteenAndCallsTheNextGroup) {
    // The stack's size depends on the group's, so the test needs exactly three customers, the most
    // a four-seat table calls.
    ASSERT_TRUE(loadWithGroup(3, 1, [](int n) { return n == 3; }));
    Table_Base& t = *table(1);
    ASSERT_TRUE(waitSeated(t));
    feed(t);
    ASSERT_TRUE(runUntil([&] { return t.coinStack() != nullptr; }, 120));
    EXPECT_EQ(t.coinStack()->getComponent<CoinStackTrigger>()->coinStack_Type,
              CoinStack_Type::Large);
    EXPECT_TRUE(t.DummyCustomerList.empty());
    EXPECT_EQ(t.groupsDismissed(), 1);
    // Until the coins are collected the table calls nobody.
    runFor(5);
    EXPECT_EQ(t.groupsCalled(), 1);
    // The payment is measured as a difference, so the test does not depend on what the wallet
    // holds at the start.
    const int before = cash();
    collect(t);
    EXPECT_EQ(cash() - before, 15);
    EXPECT_EQ(t.groupsCalled(), 2);
    EXPECT_EQ(t.coinStack(), nullptr);
}

TEST_F(Dining, ThePoolHandsOutTheCustomerParkedMostRecentlyFirst) {
    loadDining(1);
    CustomerManager& m = customers();
    const int made = m.createdCount();
    Customer* a = m.GetNextCustomer();
    Customer* b = m.GetNextCustomer();
    ASSERT_TRUE(a && b && a != b);
    // Both come on top of the earlier count, since nobody has been parked yet.
    EXPECT_EQ(m.createdCount(), made + 2);
    m.AddToFreePool(*a);
    m.AddToFreePool(*b);
    // If this second parking were stored, the pool would hand out `b` twice and `a` would not be
    // the next one below.
    m.AddToFreePool(*b);  // parked once only
    EXPECT_FALSE(b->object().activeSelf());
    EXPECT_EQ(m.GetNextCustomer(), b);
    EXPECT_EQ(m.GetNextCustomer(), a);
    EXPECT_EQ(m.createdCount(), made + 2) << "reused, none made";
    EXPECT_EQ(a->object().position(), m.Instantiate_pos->position());
}

TEST_F(Dining, AGroupWalksOutToThePoolAndTheNextGroupReusesIt) {
    loadDining(1);
    Table_Base& t = *table(1);
    ASSERT_TRUE(waitSeated(t));
    // Taken before feeding, because the group's list is emptied when the group is dismissed.
    Customer* first = t.DummyCustomerList.front().get();
    feed(t);
    ASSERT_TRUE(runUntil([&] { return t.coinStack() != nullptr; }, 60));
    EXPECT_EQ(first->CurrentTable.get(), nullptr);
    // The coins have to wait for this: a group called while he is still walking would find the
    // pool empty and make a second customer.
    ASSERT_TRUE(runUntil([&] { return customers().isParked(*first); }, 60))
        << "the customer reaches the exit";
    EXPECT_FALSE(first->object().activeSelf());
    collect(t);
    ASSERT_EQ(t.DummyCustomerList.size(), 1u);
    EXPECT_EQ(t.DummyCustomerList.front().get(), first);
    // One customer made in the whole scene proves that the second group was served from the pool.
    EXPECT_EQ(customers().createdCount(), 1);
}

// --- faults mended --------------------------------------------------------------------------

TEST_F(Dining, NothingIsDeliveredBeforeTheWholeGroupSitsAndNoWalkerEats) {
    ASSERT_TRUE(loadWithGroup(2, 2, [](int n) { return n >= 2; }));
    Table_Base& t = *table(2);
    // Three and two fill the capacity of 5 with both kinds, so the player has something to offer
    // whichever kind the group orders.
    carry(RawMaterial::Burger, 3);
    carry(RawMaterial::Donut, 2);
    // Stands in the zone before the first customer arrives, so only the missing group members hold
    // the delivery back.
    standAt(t);
    bool someSatEarly = false;
    while (!order(t).isPublished()) {
        ASSERT_LT(world->time().time, 80.0);
        frame();
        if (t.totalCustomerReched > 0 && t.totalCustomerReched < t.totalCuustomerRquested) {
            someSatEarly = true;
            EXPECT_EQ(zone(t).arrivingCount() + static_cast<int>(zone(t).deliveredCount()), 0)
                << "a half-seated group is not served";
        }
        // Runs in every frame of the wait: a customer may eat only if he is seated.
        for (const auto& r : t.DummyCustomerList) EXPECT_TRUE(!r->IsEating || r->isSeated());
    }
    // Without a half-seated moment the checks in the loop would have tested nothing.
    EXPECT_TRUE(someSatEarly);
    ASSERT_TRUE(runUntil([&] { return zone(t).deliveredCount() > 0; }, 5))
        << "once all sit, the player serves";
    EXPECT_LT(order(t).OrderEatenByCustomeers, order(t).RequestedOrderAmount);
}

TEST_F(Dining, QueueingIsIdempotentAndTheDeliveryThatEndsTheOrderDequeuesIt) {
    loadDining(1);
    Table_Base& t = *table(1);
    ASSERT_TRUE(waitSeated(t));
    Order_UI_Manager& o = order(t);
    // waitSeated has already seen the order published, so these are the second and third attempts
    // to queue it, and a single entry must remain.
    o.CreatOrder();
    o.CreatOrder();
    EXPECT_EQ(std::count_if(queue().orders.begin(), queue().orders.end(),
                            [&](const bh::Ref<Order_UI_Manager>& r) { return r.get() == &o; }),
              1);
    setOrder(t, {{RawMaterial::Burger, 2}});
    carry(RawMaterial::Burger, 2);
    standAt(t);
    // Reached when the second Burger takes off, so the player leaves while it may still be flying;
    // the order has to be out of the queue by then, without waiting for the landing.
    ASSERT_TRUE(runUntil([&] { return o.orders[0].Quantity == 0; }, 5));
    away();  // the player walks off at once
    EXPECT_FALSE(queue().isQueued(&o));
    EXPECT_FALSE(bubbleShown(t));
    EXPECT_FALSE(queue().Is_orderAvailable());
    // Gives the last product time to land, which must not put the finished order back.
    runFor(2);
    EXPECT_FALSE(queue().isQueued(&o));
}

TEST_F(Dining, AWaiterWhoseKindsNoOpenLineWantsMovesOnInsteadOfCycling) {
    loadDining(3);
    Table_Base& t = *table(1);
    Table_Base& other = *table(3);
    ASSERT_TRUE(waitSeated(t));
    ASSERT_TRUE(waitSeated(other));
    bh::Object& w = world->createObject("Waiter", &levelRoot()->object());
    w.setPosition(bh::Vec3{0, 0, -60});
    auto* col = w.addComponent<bh::CapsuleCollider>();
    auto* errands = w.addComponent<FakeWaiter>();
    bh::Object& holder = world->createObject("Holder", &w);
    auto* carrier = w.addComponent<ItemReciver_InPlayer>();
    // Assigned before the first frame runs, so the carrier has its holder by the time anything is
    // updated or added.
    carrier->ProductHolder_Parent = &holder;
    frame();
    ASSERT_TRUE(carrier->AddProtuctInPlayer(*trayFor(RawMaterial::Fish), nullptr));
    ASSERT_TRUE(runUntil([&] { return carrier->inFlightCount() == 0; }, 2));

    // Nobody wants Fish: one pass, then the next cooker.
    setOrder(t, {{RawMaterial::Burger, 2}, {RawMaterial::Sandwich, 1}});
    setOrder(other, {{RawMaterial::Burger, 1}});
    // A call looks at one line, so two unwanted lines need a few calls before the errand comes;
    // six is the limit, and the loop ends at the first errand of either kind.
    for (int i = 0; i < 6 && errands->toCooker + errands->toTable == 0; ++i)
        zone(t).Deliverorder_Waiter(*col);
    EXPECT_EQ(errands->toCooker, 1);
    EXPECT_EQ(errands->toTable, 0);
    // Another queued table wants Fish: the waiter is sent there.
    setOrder(other, {{RawMaterial::Fish, 1}});
    // Waits for the table errand alone, as the earlier cooker errand is still in the counter.
    for (int i = 0; i < 6 && errands->toTable == 0; ++i) zone(t).Deliverorder_Waiter(*col);
    EXPECT_EQ(errands->toTable, 1);
    // A line that wants what it carries is served, through the waiter's own mark.
    setOrder(t, {{RawMaterial::Fish, 1}});
    zone(t).Deliverorder_Waiter(*col);
    EXPECT_EQ(zone(t).arrivingCount(), 1);
    // Player and waiter have separate marks: the Fish in the air holds back the waiter's next
    // product but leaves the player free to deliver.
    EXPECT_FALSE(zone(t).SendNext_Waiter);
    EXPECT_TRUE(zone(t).SendNext_Player);
    ASSERT_TRUE(runUntil([&] { return zone(t).SendNext_Waiter; }, 2));
    EXPECT_EQ(carrier->curently_Product_In_Player, 0);
}

TEST_F(Dining, TheTutorialHearsOfTheFirstBurgerOnlyWhenTheLevelHasATutorial) {
    // Set to 0 so that both halves start with no burger reported; the first half has no tutorial
    // that could set it.
    bh::PlayerPrefs::SetInt(Tutorial_Manager::DeliverBurger_To_Table_Pref, 0);
    loadDining(2);  // no tutorial in this scene: deliveries go on all the same
    Table_Base& t = *table(1);
    ASSERT_TRUE(waitSeated(t));
    setOrder(t, {{RawMaterial::Burger, 1}});
    carry(RawMaterial::Burger, 1);
    standAt(t);
    ASSERT_TRUE(runUntil([&] { return zone(t).deliveredCount() == 1; }, 3));

    loadDining(1, 2);
    auto* tutorial =
        world->createObject("Tutorial", &levelRoot()->object()).addComponent<CountingTutorial>();
    Table_Base& u = *table(1);
    ASSERT_TRUE(waitSeated(u));
    setOrder(u, {{RawMaterial::Burger, 3}});
    carry(RawMaterial::Burger, 3);
    standAt(u);
    // All three must have landed before the count is read, otherwise a single call would prove
    // nothing.
    ASSERT_TRUE(runUntil([&] { return zone(u).deliveredCount() == 3; }, 5));
    EXPECT_EQ(tutorial->burgers, 1);
}

TEST_F(Dining, ACarvingCustomerObstacleIsTurnedOffAndTheCustomerStillReachesTheExit) {
    loadDining(1);
    CustomerManager& m = customers();
    // A template whose obstacle carves: a copy of the shipped one, changed.
    bh::Object& shelf = world->createObject("Templates", &levelRoot()->object());
    // The shelf is inactive, so the copy placed under it serves as a template and does not take
    // part in the scene.
    shelf.setActive(false);
    bh::Object* look = bh::instantiate(m.customers.front(), &shelf);
    ASSERT_NE(look, nullptr);
    look->getComponent<bh::NavObstacle>()->carving = true;
    // The only entry in the list, set before the table calls its group, so the next customer must
    // be made from the carving copy.
    m.customers = {bh::Prefab::of(look)};
    {
        // Opened before the customer is made, so that the line logged about his obstacle is
        // caught.
        LogLines log;
        Table_Base& t = *table(1);
        ASSERT_TRUE(waitSeated(t));
        EXPECT_EQ(log.count("would cut his own path"), 1);
        Customer* c = t.DummyCustomerList.front().get();
        // The customer's own obstacle is changed; the template he was copied from was set to carve
        // above.
        EXPECT_FALSE(c->getComponent<bh::NavObstacle>()->carving);
        feed(t);
        ASSERT_TRUE(runUntil([&] { return m.isParked(*c); }, 90)) << "he walks out to the pool";
    }
}

TEST_F(Dining, LinesBeyondTheSlotsAndKindsWithoutAnIconAreShownAsFarAsTheyCan) {
    loadDining(2);
    Table_Base& t = *table(2);
    ASSERT_TRUE(waitSeated(t));
    Order_UI_Manager& o = order(t);
    All_Raw_Material_Info* cat = All_Raw_Material_Info::instance();
    ASSERT_NE(cat, nullptr);
    LogLines log;
    // With Donut out of the catalogue and a single slot left, the order below has one line without
    // an icon and one without a slot.
    cat->Dic_allProducts.erase(RawMaterial::Donut);
    o.order_UI_Infos.resize(1);
    setOrder(t, {{RawMaterial::Donut, 2}, {RawMaterial::Burger, 1}});
    // setOrder has already refreshed the slots; this second pass shows that the error lines are
    // not repeated.
    o.RefreshSlots();
    o.UpdateText(5, 3);
    o.RemoveLine(7);
    Order_UI_Info& slot = *o.order_UI_Infos[0];
    EXPECT_TRUE(slot.object().activeSelf()) << "the slot shows";
    EXPECT_FALSE(slot.ProductImage->enabled()) << "without an icon";
    EXPECT_EQ(slot.ProductQuantity->text, "2");
    EXPECT_EQ(log.count("no icon for Donut"), 1);
    EXPECT_EQ(log.count("cannot be shown"), 1);
    // Now even the first line has no slot, and the message must still not appear again.
    o.order_UI_Infos.clear();
    o.RefreshSlots();
    o.UpdateText(0, 1);
    EXPECT_EQ(log.count("cannot be shown"), 1) << "logged once";
}
