// Thirty simulated minutes of level 3 with a scripted player who feeds every table and collects
// every coin stack: every product put on a table is eaten once and goes back to its pool, every
// group that sat is sent out once, and every customer is at a table, walking out, or parked.
#include <cstdio>
#include <map>

#include <sstream>
#include "engine/nav/NavMeshAgent.h"

#include "game/core/ProductPooling_base.h"
#include "tests/scenario/dining/DiningScene.h"

namespace {

class DiningConservation : public DiningScene {
  protected:
    enum class Leg { Pick, Load, Serve };

    /// One step of the scripted player, run every frame.
    void script() {
        const double now = world->time().time;
        ItemReciver_InPlayer& s = *stack();
        switch (leg_) {
            case Leg::Pick: {
                target_ = nullptr;
                for (const bh::Ref<Order_UI_Manager>& r : queue().orders)
                    if (r && r->HasOpenLine()) {
                        target_ = r->table_Base.get();
                        break;
                    }
                if (!target_) break;
                away();
                dropUnwanted();
                // What the open lines want, as far as the stack takes it.
                int room = s.CurrentRecievingCapacity - s.curently_Product_In_Player;
                for (const Order& line : order(*target_).orders)
                    for (int i = carried(line.rawMaterial); i < line.Quantity && room > 0; ++i) {
                        if (!s.AddProtuctInPlayer(*trayFor(line.rawMaterial), nullptr)) break;
                        --room;
                    }
                leg_ = Leg::Load;
                legStart_ = now;
                break;
            }
            case Leg::Load:
                if (s.inFlightCount() == 0) {
                    standAt(*target_);
                    leg_ = Leg::Serve;
                    legStart_ = now;
                }
                break;
            case Leg::Serve: {
                bool done = !order(*target_).HasOpenLine() || s.curently_Product_In_Player == 0;
                if ((done && zone(*target_).arrivingCount() == 0) || now - legStart_ > 10) {
                    away();
                    leg_ = Leg::Pick;
                }
                break;
            }
        }
        // The coin stacks are collected a few seconds after they appear.
        for (Table_Base* t : tables_) {
            if (!t->coinStack()) {
                stackSince_[t] = -1;
                continue;
            }
            if (stackSince_[t] < 0) stackSince_[t] = now;
            if (collecting_ && now - stackSince_[t] > 3) collect(*t);
        }
    }

    /// Products no queued table wants go back to their pools (the garbage bin's job).
    void dropUnwanted() {
        ItemReciver_InPlayer& s = *stack();
        for (size_t i = s.AllProductsAvalible.size(); i-- > 0;) {
            Item* it = s.AllProductsAvalible[i].get();
            if (!it || s.isInFlight(*it) || queue().GetAllTables_Required_ThisItem(it->rawMaterial))
                continue;
            RawMaterial kind = it->rawMaterial;
            s.decreaseCounter();
            s.RemoveProductFromList(kind, it->object());
            PoolingManager::Instance()->Destroy(kind, it->object());
        }
    }

    /// The books, every frame.
    void check() {
        const double now = world->time().time;
        // Products: every one delivered is on a table, in a customer's hands, or eaten.
        long long delivered = 0;
        int onTables = 0, arriving = 0;
        for (Table_Base* t : tables_) {
            delivered += zone(*t).deliveredCount();
            onTables += static_cast<int>(zone(*t).ProductsInTable.size());
            arriving += zone(*t).arrivingCount();
            ASSERT_EQ(zone(*t).currentlyProducts_InTable,
                      static_cast<int>(zone(*t).ProductsInTable.size()));
            // Groups: at most the one at the table is not yet sent out.
            bool published = order(*t).isPublished();
            if (published && !wasPublished_[t]) ++sat_;
            wasPublished_[t] = published;
            ASSERT_LE(t->groupsDismissed(), t->groupsCalled());
            ASSERT_LE(t->groupsCalled(), t->groupsDismissed() + 1);
        }
        int eaten = 0, held = 0;
        for (const bh::Ref<Customer>& r : customers().made()) {
            Customer& c = *r;
            eaten += c.productsEaten();
            if (c.IsEating) {
                ++held;
                ASSERT_TRUE(c.EatingItem);
                ASSERT_FALSE(poolOf(*c.EatingItem)->isFree(*c.EatingItem)) << where();
            }
            // Customers: parked, at a table, or walking out (and soon parked).
            const bool parked = customers().isParked(c);
            ASSERT_EQ(parked, !c.object().activeSelf()) << world->pathOf(c.object());
            if (!parked && !c.CurrentTable) {
                if (leftAt_.count(&c) == 0) leftAt_[&c] = now;
                ASSERT_LT(now - leftAt_[&c], 45)
                    << world->pathOf(c.object()) << " never left; " << crowd();
            } else {
                leftAt_.erase(&c);
            }
            if (!parked) {
                ASSERT_LT(c.stillSeconds(), 30)
                    << world->pathOf(c.object()) << " stands still at " << c.object().position().x
                    << ", " << c.object().position().z << " going to "
                    << (c.CurrentTable ? world->pathOf(c.CurrentTable->object()) : "the exit")
                    << " seat " << c.chairIndex << "; " << where() << crowd();
            }
            if (c.IsEating) {
                ASSERT_TRUE(c.isSeated());
            }
        }
        ASSERT_EQ(delivered, eaten + onTables + held) << where();
        int dismissed = 0;
        for (Table_Base* t : tables_) dismissed += t->groupsDismissed();
        ASSERT_LE(dismissed, sat_);
        ASSERT_LE(sat_, dismissed + static_cast<int>(tables_.size()));
        // Pools: every item made is free, carried, flying onto a table, on one, or eaten now.
        int made = 0, free = 0;
        for (ProductPooling_base* p : itemPools_) {
            made += p->createdCount();
            free += static_cast<int>(p->Free_Pool.size());
        }
        ASSERT_EQ(made, free + static_cast<int>(stack()->AllProductsAvalible.size()) + arriving +
                            onTables + held)
            << where();
        delivered_ = delivered;
        eaten_ = eaten;
        dismissed_ = dismissed;
    }

    /// Every customer's place and walk, for a failure message.
    std::string crowd() const {
        std::ostringstream o;
        for (const bh::Ref<Customer>& r : CustomerManager::Instance()->made()) {
            if (!r->object().activeSelf()) continue;
            auto* a = r->getComponent<bh::NavMeshAgent>();
            bh::Vec3 p = r->object().position(), v = a->velocity(), d = a->desiredVelocity();
            o << "\n  " << r->object().name << " at " << p.x << ", " << p.z
              << (r->CurrentTable ? (r->isSeated() ? " seated" : " to seat") : " leaving")
              << " still " << r->stillSeconds() << " s, remaining " << a->remainingDistance()
              << ", velocity " << v.x << ", " << v.z << " (wants " << d.x << ", " << d.z << ")";
        }
        return o.str();
    }

    ProductPooling_base* poolOf(bh::Object& item) {
        return PoolingManager::Instance()->poolFor(item.getComponent<Item>()->rawMaterial);
    }
    std::string where() const {
        std::ostringstream o;
        o << "at " << world->time().time << " s: delivered " << delivered_ << ", eaten " << eaten_
          << ", groups sat " << sat_ << ", sent out " << dismissed_;
        return o.str();
    }

    Leg leg_ = Leg::Pick;
    double legStart_ = 0;
    Table_Base* target_ = nullptr;
    bool collecting_ = true;
    std::vector<Table_Base*> tables_;
    std::vector<ProductPooling_base*> itemPools_;
    std::map<Table_Base*, double> stackSince_;
    std::map<Table_Base*, bool> wasPublished_;
    std::map<const Customer*, double> leftAt_;
    int sat_ = 0, dismissed_ = 0;
    long long delivered_ = 0;
    int eaten_ = 0;
};

}  // namespace

TEST_F(DiningConservation, ThirtyMinutesOfLevel3LoseAndDuplicateNothing) {
    loadDining(3, 11);
    wallet();
    tables_ = tables();
    ASSERT_EQ(tables_.size(), 3u);
    for (const PoolingData& d : PoolingManager::Instance()->poolingDatas)
        if (d.productPooling_Base) itemPools_.push_back(d.productPooling_Base.get());

    const double end = 30 * 60;
    while (world->time().time < end) {
        script();
        frame();
        check();
        if (HasFatalFailure()) return;
    }
    // The last groups finish and leave; no new ones are called.
    collecting_ = false;
    const double drain = world->time().time + 120;
    while (world->time().time < drain) {
        script();
        frame();
        check();
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(dismissed_, 60) << "the tables kept busy: " << where();
    EXPECT_EQ(sat_, dismissed_) << where();
    EXPECT_EQ(delivered_, eaten_) << where();
    for (Table_Base* t : tables_) {
        EXPECT_TRUE(zone(*t).ProductsInTable.empty());
        EXPECT_NE(t->coinStack(), nullptr);
    }
    for (const bh::Ref<Customer>& r : customers().made())
        EXPECT_TRUE(customers().isParked(*r)) << world->pathOf(r->object());
    // Every product is back in its pool but what the player still carries.
    int made = 0, free = 0;
    for (ProductPooling_base* p : itemPools_) {
        made += p->createdCount();
        free += static_cast<int>(p->Free_Pool.size());
    }
    EXPECT_EQ(made, free + static_cast<int>(stack()->AllProductsAvalible.size()));
    // Groups of at most 3, 1 and 2, each overlapping at most the group before as it walks out.
    EXPECT_LE(customers().createdCount(), 2 * (3 + 1 + 2));
}
