// Ten simulated minutes of the carrying loop on level 1 with a scripted player: pile, cooker,
// tray, and a table that eats what it is given. Nothing is lost or made twice.
#include <set>
#include <sstream>

#include "game/core/ProductPooling_base.h"
#include "tests/scenario/carry/CarryScene.h"

namespace {

class Conservation : public CarryScene {
  protected:
    enum class Leg { Pile, Drop, Tray, Serve };

    /// One step of the scripted player, run every frame.
    void script() {
        ItemReciver_InPlayer& s = *stack();
        double now = world->time().time;
        double onLeg = now - legStart_;
        bool settled = s.inFlightCount() == 0;
        auto next = [&](Leg l) {
            leg_ = l;
            legStart_ = now;
            switch (l) {
                case Leg::Pile:
                    stand(*pile());
                    break;
                case Leg::Drop:
                    stand(*drop());
                    break;
                case Leg::Tray:
                    stand(*tray());
                    break;
                case Leg::Serve:
                    away();
                    break;
            }
        };
        switch (leg_) {
            case Leg::Pile:
                if (settled && (s.IsCapacityAtMax() || onLeg > 4)) next(Leg::Drop);
                break;
            case Leg::Drop:
                if (settled && (carried(RawMaterial::Box) == 0 || onLeg > 4)) next(Leg::Tray);
                break;
            case Leg::Tray:
                if (settled && (s.IsCapacityAtMax() || onLeg > 4)) next(Leg::Serve);
                break;
            case Leg::Serve:
                // A table takes one product per flight, through the hand-over protocol.
                if (now - lastServe_ >= flight()) {
                    bh::Object* product = s.getAppListItem(RawMaterial::Burger);
                    if (!product) {
                        next(Leg::Pile);
                        break;
                    }
                    s.decreaseCounter();
                    s.RemoveProductFromList(RawMaterial::Burger, *product);
                    s.ReqReArangeStack();
                    PoolingManager::Instance()->Destroy(RawMaterial::Burger, *product);
                    ++served_;
                    lastServe_ = now;
                }
                break;
        }
    }

    /// Every box the truck delivered is somewhere, or became exactly one product.
    void checkBoxes() {
        ProductionArea_Boxes& p = *pile();
        DropArea_Boxes& d = *drop();
        ProductionArea_Bricks& t = *tray();
        int whereabouts = p.CurrentActive_Products + p.arrivingCount() + carried(RawMaterial::Box) +
                          d.CurrentActive_Products + d.arrivingCount() + d.boxesInLine() +
                          t.CurrentActive_Products + carried(RawMaterial::Burger) + served_;
        ASSERT_EQ(load_()->boxesDelivered(), whereabouts) << where();
    }

    /// Every pooled object is free, or in use by exactly one owner.
    void checkPools() {
        ItemReciver_InPlayer& s = *stack();
        std::set<const bh::Object*> carriedObjects;
        for (auto& r : s.AllProductsAvalible) {
            ASSERT_TRUE(r) << where();
            ASSERT_TRUE(carriedObjects.insert(&r->object()).second) << "carried twice " << where();
            ASSERT_TRUE(r->object().activeInHierarchy()) << where();
        }
        int inUse = 0;
        for (const PoolingData& data : PoolingManager::Instance()->poolingDatas) {
            ProductPooling_base& pool = *data.productPooling_Base;
            std::set<const bh::Object*> free;
            for (auto& r : pool.Free_Pool) {
                ASSERT_TRUE(r) << where();
                ASSERT_TRUE(free.insert(r.get()).second) << "free twice " << where();
                ASSERT_FALSE(r->activeSelf()) << "a free object is shown " << where();
                ASSERT_FALSE(carriedObjects.count(r.get())) << "free and carried " << where();
            }
            inUse += pool.createdCount() - static_cast<int>(pool.Free_Pool.size());
        }
        // Owners: the stack; a box flying onto the pile; a carried box on its way into the row
        // (the hidden one and its flying copy); the one object in the cooking line.
        int owned = static_cast<int>(carriedObjects.size()) + pile()->arrivingCount() +
                    2 * drop()->arrivingCount() + drop()->boxesInLine();
        ASSERT_EQ(inUse, owned) << where();
    }

    std::string where() const {
        std::ostringstream o;
        o << "at " << world->time().time << " s, leg " << static_cast<int>(leg_);
        return o.str();
    }

    Leg leg_ = Leg::Pile;
    double legStart_ = 0, lastServe_ = 0;
    int served_ = 0;
};

}  // namespace

TEST_F(Conservation, TenMinutesOfThePlayerLoopLoseAndDuplicateNothing) {
    load(1);
    stack()->CurrentRecievingCapacity = 5;
    stand(*pile());
    const double end = world->time().time + 600;
    int frames = 0;
    while (world->time().time < end) {
        script();
        frame();
        if (++frames % 15 == 0) {
            checkBoxes();
            checkPools();
            if (HasFatalFailure()) return;
        }
    }
    checkBoxes();
    checkPools();
    // The loop really ran: many trips, and products made and eaten.
    EXPECT_GT(load_()->boxesDelivered(), 100);
    EXPECT_GT(served_, 80);
    EXPECT_GE(truck()->drivesToB(), 10);
}
