#pragma once
// A level scene with its dining room, run frame by frame: the carrying helpers of CarryScene
// plus the tables, their orders, the customers and the queue. The level starts as it does in
// play (the start truck has nothing to throw, so the tables open two seconds in).
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/PoolingManager.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/economy/SingleCoinTrigger.h"
#include "game/level/Level_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/ui/UI_Handler.h"
#include "tests/scenario/carry/CarryScene.h"

class DiningScene : public CarryScene {
  protected:
    /// Loads the level with an empty start truck, so the level start runs at once and the
    /// tables call their first groups two seconds in. `beforeStart` runs before the first frame.
    void openDining(int level, uint64_t seed = 1) {
        open(level, seed);
        Level_Base* root = levelRoot();
        ASSERT_NE(root, nullptr);
        root->All_Objs_GatherAble.clear();
        root->Actual_GatherAble_Objs.clear();
    }
    void loadDining(int level, uint64_t seed = 1) {
        openDining(level, seed);
        frame();
        ASSERT_NE(stack(), nullptr);
        parkTruck();
        away();
    }
    Level_Base* levelRoot() const {
        bh::Object* o = world->findByPath(scene + "/Level");
        return o ? o->getComponent<Level_Base>() : nullptr;
    }

    Table_Base* table(int k) const {
        return get<Table_Base>("Furniture/Table_" + std::to_string(k) + "/DiningTable");
    }
    std::vector<Table_Base*> tables() const {
        std::vector<Table_Base*> out;
        for (int k = 1; Table_Base* t = table(k); ++k) out.push_back(t);
        return out;
    }
    static Order_UI_Manager& order(Table_Base& t) { return *t.order_UI_Manager; }
    static ProductDeliver_AtTable& zone(Table_Base& t) { return *t.productDeliver_AtTable; }
    static bool bubbleShown(Table_Base& t) { return order(t).object().activeInHierarchy(); }
    CustomerManager& customers() const { return *CustomerManager::Instance(); }
    Order_Management_System& queue() const { return *Order_Management_System::Instance(); }
    bh::Collider& playerCollider() const { return *player().getComponent<bh::Collider>(); }
    /// The wallet the tables pay into (the game scene's; a level loaded alone gets one here).
    GameplayCurrency& wallet() {
        if (!UI_Handler::Instance() || !UI_Handler::Instance()->_GameplayCurrency) {
            bh::Object& ui = world->createObject("UI", &levelRoot()->object());
            auto* handler = ui.addComponent<UI_Handler>();
            handler->_GameplayCurrency = ui.addComponent<GameplayCurrency>();
        }
        return *UI_Handler::Instance()->_GameplayCurrency;
    }
    int cash() { return wallet().CashAmount; }

    /// Waits until the table's whole group sits and its order is published.
    bool waitSeated(Table_Base& t, double limit = 60) {
        return runUntil([&] { return order(t).isPublished(); }, limit);
    }
    /// The cooker tray that makes `kind`, or null.
    ProductionArea_Base* trayFor(RawMaterial kind) const {
        for (int n = 1; ProductionArea_Bricks* t = tray(n); ++n)
            if (t->rawMaterial == kind) return t;
        return nullptr;
    }
    /// Flies `n` products of `kind` into the player's stack and waits for them to land.
    void carry(RawMaterial kind, int n) {
        ProductionArea_Base* t = trayFor(kind);
        ASSERT_NE(t, nullptr) << toString(kind);
        give(*t, n);
    }
    /// Stands the player in the table's serving zone.
    void standAt(Table_Base& t) { player().setPosition(t.object().position()); }
    /// What the coin stack does once its coins are collected: pay, go back to its pool, call
    /// the next group.
    void collect(Table_Base& t) {
        bh::Object* s = t.coinStack();
        ASSERT_NE(s, nullptr);
        CoinStackTrigger* trigger = s->getComponent<CoinStackTrigger>();
        ASSERT_NE(trigger, nullptr);
        ASSERT_EQ(trigger->table_Base.get(), &t);
        t.addCoinToPlayerCurrency();
        std::vector<SingleCoinTrigger*> coins;
        s->getComponentsInChildren(coins, true);
        PoolingManager::Instance()->Destroy_Coin(
            trigger->coinStack_Type, *s,
            std::vector<bh::Ref<SingleCoinTrigger>>(coins.begin(), coins.end()));
        t.RequestNewCustomer();
    }
    /// Opens only the cookers making `kind`, so every order asks for it.
    void onlySell(RawMaterial kind) {
        for (auto& c : levelRoot()->UnlockedParameters)
            c->AreaStatus = c->ProductArea->rawMaterial == kind ? Status::Unlocked : Status::Locked;
    }
    /// Replaces the seated group's order with `lines` (the group then eats what they add up to).
    static void setOrder(Table_Base& t, std::vector<Order> lines) {
        Order_UI_Manager& o = order(t);
        o.orders = std::move(lines);
        o.RequestedOrderAmount = 0;
        for (const Order& l : o.orders) o.RequestedOrderAmount += l.Quantity;
        o.OrderEatenByCustomeers = 0;
        o.RefreshSlots();
    }
    static int total(const Order_UI_Manager& o) {
        int n = 0;
        for (const Order& l : o.orders) n += l.Quantity;
        return n;
    }
};
