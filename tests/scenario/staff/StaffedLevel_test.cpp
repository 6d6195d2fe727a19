// Sixty simulated minutes of the largest level with every cooker, table, waiter and box worker
// bought and nobody at the controls: the helpers alone carry boxes to the cookers and products
// to the tables, and groups keep being served. Only the coin stacks are collected for the
// player (a table calls its next group once its coins are in), three seconds after they
// appear. Every second the books must balance: every box the truck brought is somewhere or
// became exactly one product, every pooled object is free or has exactly one owner, and no
// helper has stood still for 30 s while work was waiting for it.
#include <map>
#include <set>
#include <sstream>

#include "game/core/ProductPooling_base.h"
#include "game/dining/Customer.h"
#include "tests/scenario/staff/StaffScene.h"

namespace {

class StaffedLevel : public StaffScene {
  protected:
    void collectStacks() {
        const double now = world->time().time;
        for (Table_Base* t : tables_) {
            if (!t->coinStack()) {
                stackSince_[t] = -1;
                continue;
            }
            if (stackSince_[t] < 0) stackSince_[t] = now;
            if (now - stackSince_[t] > 3) collect(*t);
        }
    }

    std::vector<ProductReciever_Base*> carriers() const {
        std::vector<ProductReciever_Base*> out{stack()};
        for (Staff_Base* s : helpers_) out.push_back(s->stack());
        return out;
    }
    int carriedKind(bool boxes) const {
        int n = 0;
        for (ProductReciever_Base* c : carriers())
            for (auto& r : c->AllProductsAvalible)
                if (r && (r->rawMaterial == RawMaterial::Box) == boxes) ++n;
        return n;
    }

    void checkBooks() {
        ProductionArea_Boxes& p = *pile();
        long long onTables = 0, arriving = 0, delivered = 0;
        for (Table_Base* t : tables_) {
            delivered += zone(*t).deliveredCount();
            arriving += zone(*t).arrivingCount();
            onTables += static_cast<long long>(zone(*t).ProductsInTable.size());
        }
        long long rows = 0, rowsArriving = 0, lines = 0, trays = 0;
        for (int n = 1; DropArea_Boxes* d = drop(n); ++n) {
            rows += d->CurrentActive_Products;
            rowsArriving += d->arrivingCount();
            lines += d->boxesInLine();
            trays += tray(n)->CurrentActive_Products;
        }
        // Boxes: each is on the pile or on its way there, carried, in a row or its line, or
        // became one product: on a tray, carried, on or flying to a table, or thrown away.
        long long whereabouts = p.CurrentActive_Products + p.arrivingCount() + carriedKind(true) +
                                rows + rowsArriving + lines + trays + carriedKind(false) +
                                delivered + arriving + bin()->inTheAir() + bin()->thrownCount();
        ASSERT_EQ(load_()->boxesDelivered(), whereabouts) << where();

        // Pooled objects: free, or owned by one carrier, flight, table, customer or the bin.
        std::set<const bh::Object*> owned;
        for (ProductReciever_Base* c : carriers())
            for (auto& r : c->AllProductsAvalible) {
                ASSERT_TRUE(r) << where();
                ASSERT_TRUE(owned.insert(&r->object()).second) << "carried twice " << where();
            }
        int held = 0;
        for (const bh::Ref<Customer>& c : customers().made())
            if (c->IsEating) ++held;
        int inUse = 0;
        for (const PoolingData& data : PoolingManager::Instance()->poolingDatas) {
            ProductPooling_base& pool = *data.productPooling_Base;
            for (auto& r : pool.Free_Pool) {
                ASSERT_FALSE(r->activeSelf()) << "a free object is shown " << where();
                ASSERT_FALSE(owned.count(r.get())) << "free and carried " << where();
            }
            inUse += pool.createdCount() - static_cast<int>(pool.Free_Pool.size());
        }
        ASSERT_EQ(inUse, static_cast<long long>(owned.size()) + p.arrivingCount() +
                             2 * rowsArriving + lines + onTables + arriving + held +
                             bin()->inTheAir())
            << where();
    }

    /// Whether something waits for this helper: a waiter that carries something, or products
    /// on a tray while a queued table has an open line; a box worker with boxes to take (on
    /// the pile or carried) while a row of an open cooker has room.
    bool workWaitsFor(Staff_Base& s) const {
        int carried = s.stack()->curently_Product_In_Player;
        if (dynamic_cast<WaiterAI_TableServing*>(&s)) {
            if (carried > 0) return true;
            bool products = false, open = false;
            for (int n = 1; ProductionArea_Bricks* t = tray(n); ++n)
                products |= t->CurrentActive_Products > 0;
            for (const bh::Ref<Order_UI_Manager>& o : queue().orders) open |= o && o->HasOpenLine();
            return products && open;
        }
        bool room = false;
        for (int n = 1; DropArea_Boxes* d = drop(n); ++n) room |= !d->IsActiveProductsAtMax();
        return room && (carried > 0 || pile()->CurrentActive_Products > 0);
    }
    void checkHelpers() {
        for (Staff_Base* s : helpers_)
            ASSERT_FALSE(s->stillSeconds() > 30 && workWaitsFor(*s))
                << world->pathOf(s->object()) << " stands " << s->stateName() << " for "
                << s->stillSeconds() << " s; " << where();
    }

    std::string where() const {
        std::ostringstream o;
        o << "at " << world->time().time << " s";
        return o.str();
    }

    std::vector<Table_Base*> tables_;
    std::vector<Staff_Base*> helpers_;
    std::map<Table_Base*, double> stackSince_;
};

TEST_F(StaffedLevel, SixtyMinutesOfTheLargestLevelRunByItsHelpers) {
    start(5, {}, 13);
    wallet();
    tables_ = tables();
    helpers_ = helpers();
    ASSERT_EQ(tables_.size(), 6u);
    ASSERT_EQ(helpers_.size(), 3u);
    auto dismissed = [&] {
        int n = 0;
        for (Table_Base* t : tables_) n += t->groupsDismissed();
        return n;
    };
    int lastWindow = dismissed();
    const double begin = world->time().time;
    for (int second = 1; second <= 3600; ++second) {
        while (world->time().time < begin + second) {
            collectStacks();
            frame();
        }
        checkBooks();
        checkHelpers();
        if (HasFatalFailure()) return;
        // Groups are served all the time: some leave in every five minutes.
        if (second % 300 == 0) {
            EXPECT_GT(dismissed(), lastWindow)
                << "no group served in minutes " << second / 60 - 5 << " to " << second / 60;
            lastWindow = dismissed();
        }
    }
    EXPECT_GT(dismissed(), 100);
    for (Staff_Base* s : helpers_) EXPECT_GT(s->errandCount(), 100) << world->pathOf(s->object());
    RecordProperty("groupsServed", dismissed());
    RecordProperty("thrownAway", static_cast<int>(bin()->thrownCount()));
}

}  // namespace
