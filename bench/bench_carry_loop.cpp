// The steady carrying loop of the largest level (Level_05, four cookers), every cooker busy:
// the box truck fills the pile, the player loops pile -> drop area -> tray -> table on the first
// cooker through real trigger contacts, box workers keep every waiting row fed and waiters take
// the products off every tray. One iteration is one simulated frame (1/60 s) after five minutes of
// warm-up; the counters show allocations and new scene objects per frame, and how often all
// four lines were cooking at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/core/World.h"
#include "engine/data/Assets.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/player/ItemReciver_InPlayer.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCookers = 4;

// Each frame runs script(), which plays the workers, waiters and player by hand, then one world
// tick that lets the game react, then samples the cookers. The constructor does the loading and
// lookups. frame() uses the found pointers without checking them, so the caller must test ok
// first.
class Loop {
  public:
    Loop() {
        bh::Log::setLevel(bh::LogLevel::Off);
        for (const char* key :
             {"BoxesPicked_Pref", "PickUp_CookedBurger_Pref", "DeliverBoxToCooker_Pref"})
            bh::PlayerPrefs::SetInt(key, 1);
        context_.assets().setRoot(BUNHOUSE_SOURCE_DIR "/assets");
        world_ = std::make_unique<bh::World>(context_, 7);
        auto r = world_->system<bh::SceneManager>().loadScene("Level_05", bh::LoadMode::Single);
        ok = r.ok();
        if (!ok) return;
        world_->tick(kFrame);
        const std::string root = "Level_05/Level/";
        pile_ = at<ProductionArea_Boxes>(root + "BoxPile");
        // Scene names count from 1 and the arrays from 0: i = 0 finds Cooker_1, the cooker the
        // player serves.
        for (int i = 0; i < kCookers; ++i) {
            std::string c = root + "Cooker_" + std::to_string(i + 1);
            drops_[i] = at<DropArea_Boxes>(c + "/DropArea");
            trays_[i] = at<ProductionArea_Bricks>(c + "/Tray");
            ok = ok && drops_[i] && trays_[i];
        }
        stack_ =
            dynamic_cast<ItemReciver_InPlayer*>(ReferenceManager::Instance()->item_Reciever.get());
        ok = ok && pile_ && stack_;
        // The player starts on the pile to match the initial leg_ of 0, since next() has not run
        // yet to place it.
        if (ok) stand(*pile_);
    }

    void frame() {
        script();
        world_->tick(kFrame);
        bool all = true;
        for (DropArea_Boxes* d : drops_) all = all && d->isprocessing;
        ++frames_;
        allBusy_ += all ? 1 : 0;
    }
    bh::World& world() { return *world_; }
    // Gives 0 rather than dividing by zero when no frame has run since the reset; 27000 busy
    // frames out of 36000 give 0.75.
    double allBusyShare() const { return frames_ ? double(allBusy_) / double(frames_) : 0; }
    void resetShare() { frames_ = allBusy_ = 0; }
    bool ok = false;

  private:
    template <class T>
    T* at(const std::string& path) {
        // A missing object and a missing component both give null, which the constructor folds
        // into ok.
        bh::Object* o = world_->findByPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    void stand(const bh::Component& c) { stack_->object().setPosition(c.object().position()); }

    void script() {
        double now = world_->time().time;
        // Box workers: each waiting row is kept at three boxes or more.
        for (DropArea_Boxes* d : drops_)
            if (d->SendNext && d->CurrentActive_Products + d->arrivingCount() < 3) {
                // SendNext serves as a lock: it stays false until the callback runs, so this loop
                // has one send under way per row. It is cleared before the call, so a callback
                // that ran at once would not be overwritten. With 2 boxes there and 0 arriving a
                // send starts; with 2 and 1 the sum is 3 and none does.
                d->SendNext = false;
                bh::Ref<DropArea_Boxes> self = d;
                d->Activate_Prod_In_Production_Area(d->object(), [self] {
                    if (self) self->SendNext = true;
                });
            }
        // Waiters: a product off trays 2 to 4 every half second.
        if (now - lastWaiter_ >= 0.5) {
            lastWaiter_ = now;
            PoolingManager* pools = PoolingManager::Instance();
            // Starts at 1 because tray 0 is left to the player.
            for (int i = 1; i < kCookers; ++i) {
                ProductionArea_Bricks* t = trays_[i];
                if (t->CurrentActive_Products <= 0) continue;
                t->Deactivate();
                if (bh::Object* p = pools->Instantiate(t->rawMaterial, t->object()))
                    pools->Destroy(t->rawMaterial, *p);
            }
        }
        // The player on cooker 1.
        ItemReciver_InPlayer& s = *stack_;
        // Legs 0 to 2 end only when nothing is in flight, so even the three-second limit waits for
        // moving items to land.
        bool settled = s.inFlightCount() == 0;
        double onLeg = now - legStart_;
        RawMaterial product = trays_[0]->rawMaterial;
        // Every change of leg goes through here, so the leg number, its start time and the
        // player's position change together.
        auto next = [&](int leg) {
            leg_ = leg;
            legStart_ = now;
            if (leg == 0) stand(*pile_);
            if (leg == 1) stand(*drops_[0]);
            if (leg == 2) stand(*trays_[0]);
            if (leg == 3) s.object().setPosition(bh::Vec3{0, 0, -60});
        };
        switch (leg_) {
            case 0:
                // The time limit lets the player leave with a partial load, so a slow pile cannot
                // stall the loop.
                if (settled && (s.IsCapacityAtMax() || onLeg > 3)) next(1);
                break;
            case 1:
                if (settled && (s.getAppListItem(RawMaterial::Box) == nullptr || onLeg > 3))
                    next(2);
                break;
            case 2:
                if (settled && (s.IsCapacityAtMax() || onLeg > 3)) next(3);
                break;
            case 3:
                if (now - lastServe_ >= 0.25) {
                    lastServe_ = now;
                    bh::Object* item = s.getAppListItem(product);
                    // Boxes can be left over when leg 1 ended on its time limit. They are cleared
                    // here too, as the leg returns to the pile only once neither kind is found.
                    if (!item) item = s.getAppListItem(RawMaterial::Box);
                    if (!item) {
                        next(0);
                        break;
                    }
                    // The kind is read and the item taken off the stack before Destroy hands it to
                    // the pool, so the stack does not keep an item the pool may give out again.
                    RawMaterial kind = item->getComponent<Item>()->rawMaterial;
                    s.decreaseCounter();
                    s.RemoveProductFromList(kind, *item);
                    s.ReqReArangeStack();
                    PoolingManager::Instance()->Destroy(kind, *item);
                }
                break;
        }
    }

    bh::Context context_;  // current from its making: the set-up above works on it
    // Declared after context_ so that it is destroyed first, as it was built on that context. The
    // raw pointers below are borrowed from the world's objects.
    std::unique_ptr<bh::World> world_;
    ProductionArea_Boxes* pile_ = nullptr;
    DropArea_Boxes* drops_[kCookers] = {};
    ProductionArea_Bricks* trays_[kCookers] = {};
    ItemReciver_InPlayer* stack_ = nullptr;
    int leg_ = 0;
    double legStart_ = 0, lastServe_ = 0, lastWaiter_ = 0;
    long frames_ = 0, allBusy_ = 0;
};

void BM_CarryLoopLevel5(benchmark::State& state) {
    Loop loop;
    if (!loop.ok) {
        state.SkipWithError("Level_05 did not load with its cookers and player");
        return;
    }
    for (int i = 0; i < 5 * 60 * 60; ++i) loop.frame();  // five simulated minutes of warm-up
    loop.resetShare();
    // Taken after the warm-up, so objects made while loading and filling up are not counted as
    // new.
    const size_t objectsBefore = loop.world().objectCount();
    BENCH_COUNT_ALLOCS_BEGIN();
    for (auto _ : state) loop.frame();
    BENCH_COUNT_ALLOCS_END(state);
    // Both counts are converted before subtracting, because an unsigned difference would wrap if
    // objects went away: 100 - 105 must give -5.
    state.counters["new_objects"] =
        static_cast<double>(loop.world().objectCount()) - static_cast<double>(objectsBefore);
    state.counters["all_cookers_busy"] = loop.allBusyShare();
    state.counters["objects"] = static_cast<double>(loop.world().objectCount());
}
// The fixed count makes each run cover the same span, 36000 / 60 = 600 simulated seconds, so the
// counters are comparable between runs.
BENCHMARK(BM_CarryLoopLevel5)->Unit(benchmark::kMicrosecond)->Iterations(36000);

}  // namespace

BENCHMARK_MAIN();
