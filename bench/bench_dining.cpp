// The dining room of the largest level (Level_05, six tables, 20 seats) at full occupancy: every
// table has a group, a waiter stands at each table and hands over what its order wants (loaded
// from the cookers' trays), customers eat, leave for the pool and the next group walks in as
// soon as the coin stack is collected (a second after it appears). One iteration is one
// simulated frame (1/60 s) after ten minutes of warm-up. Counters: allocations per frame, the
// crowd's share of the frame (the navigation update that walks every customer), how often every
// table had a group, and the customers in play.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/Level5Scene.h"
#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/Level_Base.h"
#include "game/player/CarrierErrands.h"
#include "game/player/ItemReciver_InPlayer.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/ui/UI_Handler.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
using Clock = std::chrono::steady_clock;

/// A waiter at one table: the table's zone sends it nowhere, it stays.
struct StandingWaiter : bh::Component, CarrierErrands {
    BH_COMPONENT(StandingWaiter)
};

class Room {
  public:
    Room() {
        bh::Log::setLevel(bh::LogLevel::Off);
        context_.assets().setRoot(BUNHOUSE_SOURCE_DIR "/assets");
        world_ = std::make_unique<bh::World>(context_, 7);
        bh::Object* levelObj = benchlevel::openLevel5(*world_);
        ok = levelObj != nullptr;
        if (!ok) return;
        benchlevel::addGameplayUi(*world_, *levelObj);
        world_->tick(kFrame);
        tables_ = benchlevel::tables(*world_);
        for (int n = 1;; ++n) {
            bh::Object* t =
                world_->findByPath("Level_05/Level/Cooker_" + std::to_string(n) + "/Tray");
            if (!t) break;
            trays_.push_back(t->getComponent<ProductionArea_Bricks>());
        }
        for (Table_Base* t : tables_) {
            bh::Object& w = world_->createObject("Waiter", levelObj);
            w.setPosition(t->object().position() + bh::Vec3{0, -30, 0});
            w.addComponent<StandingWaiter>();
            bh::Object& holder = world_->createObject("Holder", &w);
            auto* stack = w.addComponent<ItemReciver_InPlayer>();
            stack->ProductHolder_Parent = &holder;
            stack->CurrentRecievingCapacity = 9;
            waiters_.push_back({w.addComponent<bh::CapsuleCollider>(), stack, -1});
        }
        world_->tick(kFrame);
        // The crowd's time: the navigation update runs at order 100 of the frame phase.
        world_->addHook(bh::Phase::Frame, 99, [this] { crowdStart_ = Clock::now(); });
        world_->addHook(bh::Phase::Frame, 101,
                        [this] { crowdTime_ += Clock::now() - crowdStart_; });
        ok = !tables_.empty() && !trays_.empty();
    }

    void frame() {
        script();
        auto t0 = Clock::now();
        world_->tick(kFrame);
        frameTime_ += Clock::now() - t0;
        ++frames_;
        bool all = true;
        for (Table_Base* t : tables_) all = all && !t->DummyCustomerList.empty();
        fullFrames_ += all ? 1 : 0;
        inPlay_ += static_cast<long>(CustomerManager::Instance()->made().size()) -
                   static_cast<long>(CustomerManager::Instance()->Free_Pool.size());
    }
    void resetCounters() {
        frames_ = fullFrames_ = inPlay_ = 0;
        crowdTime_ = frameTime_ = Clock::duration::zero();
    }
    double fullShare() const { return frames_ ? double(fullFrames_) / double(frames_) : 0; }
    double crowdShare() const {
        return frameTime_.count() ? double(crowdTime_.count()) / double(frameTime_.count()) : 0;
    }
    double inPlay() const { return frames_ ? double(inPlay_) / double(frames_) : 0; }
    long groups() const {
        long n = 0;
        for (Table_Base* t : tables_) n += t->groupsDismissed();
        return n;
    }
    bh::World& world() { return *world_; }
    bool ok = false;

  private:
    struct Waiter {
        bh::Collider* collider;
        ItemReciver_InPlayer* stack;
        double stackSeen;
    };

    ProductionArea_Bricks* trayFor(RawMaterial kind) {
        for (ProductionArea_Bricks* t : trays_)
            if (t->rawMaterial == kind) return t;
        return nullptr;
    }

    void script() {
        const double now = world_->time().time;
        for (size_t i = 0; i < tables_.size(); ++i) {
            Table_Base& t = *tables_[i];
            Waiter& w = waiters_[i];
            Order_UI_Manager& order = *t.order_UI_Manager;
            // Load one product a frame for the first open line the stack does not cover.
            if (order.isPublished() && w.stack->canReceive())
                for (const Order& line : order.orders) {
                    int have = 0;
                    for (const bh::Ref<Item>& r : w.stack->AllProductsAvalible)
                        have += r && r->rawMaterial == line.rawMaterial ? 1 : 0;
                    if (line.Quantity > have) {
                        if (ProductionArea_Bricks* tray = trayFor(line.rawMaterial))
                            w.stack->AddProtuctInPlayer(*tray, nullptr);
                        break;
                    }
                }
            t.productDeliver_AtTable->Deliverorder_Waiter(*w.collider);
            // The coins are collected a second after the stack appears.
            bh::Object* coins = t.coinStack();
            if (!coins) {
                w.stackSeen = -1;
                continue;
            }
            if (w.stackSeen < 0) w.stackSeen = now;
            if (now - w.stackSeen < 1.0) continue;
            CoinStackTrigger* trigger = coins->getComponent<CoinStackTrigger>();
            t.addCoinToPlayerCurrency();
            if (ProductPooling_Coins* pool =
                    PoolingManager::Instance()->coinPoolFor(trigger->coinStack_Type))
                pool->AddToFreePool(*coins);
            t.RequestNewCustomer();
        }
    }

    bh::Context context_;  // current from its making: the set-up above works on it
    std::unique_ptr<bh::World> world_;
    std::vector<Table_Base*> tables_;
    std::vector<ProductionArea_Bricks*> trays_;
    std::vector<Waiter> waiters_;
    Clock::time_point crowdStart_;
    Clock::duration crowdTime_{}, frameTime_{};
    long frames_ = 0, fullFrames_ = 0, inPlay_ = 0;
};

void BM_DiningLevel5FullRoom(benchmark::State& state) {
    Room room;
    if (!room.ok) {
        state.SkipWithError("Level_05 did not load with its tables and cookers");
        return;
    }
    for (int i = 0; i < 30 * 60 * 60; ++i) room.frame();  // thirty simulated minutes of warm-up
    room.resetCounters();
    const long groupsBefore = room.groups();
    const size_t objectsBefore = room.world().objectCount();
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) room.frame();
    BENCH_COUNT_ALLOCS_END(state);
    state.counters["crowd_share"] = room.crowdShare();
    state.counters["all_tables_occupied"] = room.fullShare();
    state.counters["customers_in_play"] = room.inPlay();
    state.counters["groups_served"] = static_cast<double>(room.groups() - groupsBefore);
    state.counters["new_objects"] =
        static_cast<double>(room.world().objectCount()) - static_cast<double>(objectsBefore);
}
BENCHMARK(BM_DiningLevel5FullRoom)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace

BENCHMARK_MAIN();
