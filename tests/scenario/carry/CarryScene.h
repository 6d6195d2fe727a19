#pragma once
// A level scene loaded on its own, on the test's own engine context (a memory-only preference
// store), run frame by frame at the headless frame time; with helpers to place the player at
// stations and read the carrying loop.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Context.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/logistics/TruckMovement.h"
#include "game/player/ItemReciver_InPlayer.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Base.h"
#include "game/progression/Upgrade_Order.h"

class CarryScene : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        // The tutorial steps are behind us: its reports are not what these tests watch.
        for (const char* key :
             {"BoxesPicked_Pref", "PickUp_CookedBurger_Pref", "DeliverBoxToCooker_Pref"})
            bh::PlayerPrefs::SetInt(key, 1);
        bh::Log::setLevel(bh::LogLevel::Off);
    }
    void TearDown() override { world.reset(); }

    /// Loads the level; its first frame (the components' Start) has not run yet.
    void open(int level, uint64_t seed = 1) {
        world.reset();
        world = std::make_unique<bh::World>(context, seed);
        scene = "Level_0" + std::to_string(level);
        auto r = world->system<bh::SceneManager>().loadScene(scene, bh::LoadMode::Single);
        ASSERT_TRUE(r.ok()) << r.error();
        if (everyAreaOpen) openEveryArea();
    }
    /// These tests watch the loop of a level whose cookers and tables are all bought; the pay
    /// pads have tests of their own. Set false before open() for the level as authored.
    bool everyAreaOpen = true;
    /// Whether openEveryArea also hires the waiters and box workers (tests of the staff do).
    bool staffHired = false;
    void openEveryArea() {
        world->forEachObject([&](bh::Object& o) {
            for (const auto& c : o.components())
                if (auto* a = dynamic_cast<UnlockedParameters_Base*>(c.get())) {
                    const bool staff = a->typeName() == "UnlockedParameters_WaiterAI" ||
                                       a->typeName() == "UnlockedParameters_WorkerAI";
                    if (!staff || staffHired) a->AreaStatus = Status::Unlocked;
                }
            return true;
        });
    }
    /// Loads the level and runs its first frame.
    void load(int level, uint64_t seed = 1) {
        open(level, seed);
        frame();
        ASSERT_NE(stack(), nullptr);
    }
    void frame() { world->tick(kFrame); }
    void runFor(double seconds) {
        double end = world->time().time + seconds - 1e-9;
        while (world->time().time < end) frame();
    }
    bool runUntil(const std::function<bool()>& done, double limit) {
        double end = world->time().time + limit;
        while (!done()) {
            if (world->time().time >= end) return false;
            frame();
        }
        return true;
    }

    bh::Object* find(const std::string& pathInLevel) const {
        return world->findByPath(scene + "/Level/" + pathInLevel);
    }
    template <class T>
    T* get(const std::string& pathInLevel) const {
        bh::Object* o = find(pathInLevel);
        return o ? o->getComponent<T>() : nullptr;
    }
    ItemReciver_InPlayer* stack() const {
        ReferenceManager* r = ReferenceManager::Instance();
        return r ? dynamic_cast<ItemReciver_InPlayer*>(r->item_Reciever.get()) : nullptr;
    }
    bh::Object& player() const { return stack()->object(); }
    ProductionArea_Boxes* pile() const { return get<ProductionArea_Boxes>("BoxPile"); }
    DropArea_Boxes* drop(int n = 1) const {
        return get<DropArea_Boxes>("Cooker_" + std::to_string(n) + "/DropArea");
    }
    ProductionArea_Bricks* tray(int n = 1) const {
        return get<ProductionArea_Bricks>("Cooker_" + std::to_string(n) + "/Tray");
    }
    TruckMovement* truck() const { return get<TruckMovement>("BoxTruck"); }
    ProductReciever_Truck* load_() const { return get<ProductReciever_Truck>("BoxTruck"); }
    float flight() const { return ReferenceManager::Instance()->movementSpeed; }

    /// Puts the player on a station (its trigger reports the contact at the next step).
    void stand(const bh::Component& station) { player().setPosition(station.object().position()); }
    void away() { player().setPosition(bh::Vec3{0, 0, -80}); }
    /// Stops the box truck where it is, so the pile changes only by the test's hand.
    void parkTruck() { truck()->object().setActive(false); }

    /// Brings an area to `count` filled slots as a restore from the progress files would.
    static void restore(ProductionArea_Base& area, int count) {
        Upgrade_Order& o = area.productionArea_Upgrades->current_upgrade_Orders;
        o.CurrentActive_Products = count;
        o.Current_Capacity_of_Products = o.Max_Capacity_of_Products - count;
        area.CurrentActive_Products = count;
        area.ActivateProducts_FetchedByDatabase();
    }
    static Upgrade_Order& orderOf(ProductionArea_Base& area) {
        return area.productionArea_Upgrades->current_upgrade_Orders;
    }
    /// Flies `n` items of `area`'s kind into the player's stack (the area keeps its count) and
    /// waits for them to land.
    void give(ProductionArea_Base& area, int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(stack()->AddProtuctInPlayer(area, nullptr));
        }
        ASSERT_TRUE(runUntil([&] { return stack()->inFlightCount() == 0; }, 5));
    }
    int carried(RawMaterial kind) const {
        return static_cast<int>(stack()->getAppropriate_Raw_Mat_List(kind).size());
    }

    bh::Context context;  // before the world, which runs on it
    std::unique_ptr<bh::World> world;
    std::string scene;
};
