/*
 * Takes a table through one group after another. RequestNewCustomer books customers from the
 * CustomerManager and sends them walking; each arrival comes back through CustomerReachedAtTAble,
 * and the last one publishes the order. customersDoneEating later empties the group and leaves a
 * coin stack, and addCoinToPlayerCurrency clears that stack and pays. DummyCustomerList and
 * coinStack_ together mark the table as busy, so a new group can be called only when both are
 * empty.
 */
#include "game/dining/Table_Base.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/core/PoolingManager.h"
#include "game/dining/AICharacterControl.h"
#include "game/dining/Customer.h"
#include "game/dining/CustomerManager.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/economy/CoinStackTrigger.h"
#include "game/economy/GameplayCurrency.h"
#include "game/level/LevelComplete_Celebration.h"
#include "game/ui/UI_Handler.h"

void Table_Base::Start() {
    // Looked up only when the level data has not already set it.
    if (!productDeliver_AtTable) productDeliver_AtTable = getComponent<ProductDeliver_AtTable>();
    if (Order_UI_Manager* o = order_UI_Manager.get()) o->table_Base = this;
}

void Table_Base::Initialize() {
    object().setActive(true);
    RequestNewCustomer();
}

void Table_Base::RequestNewCustomer() {
    // A second call while a group sits or its coins wait would book the seats twice.
    if (!DummyCustomerList.empty() || coinStack_) return;
    // The seat count bounds everything below: with 4 seats largestGroup is 3, so the draw gives a
    // group of 1 to 3.
    const int seats = static_cast<int>(customerPos_ArondTable.size());
    CustomerManager* manager = CustomerManager::Instance();
    if (seats <= 0 || !manager) {
        bh::Log::error("level data: the table " + world().pathOf(object()) +
                       (seats <= 0 ? " has no seats" : " finds no CustomerManager in the level"));
        return;
    }
    totalCuustomerRquested = world().random().range(1, largestGroup() + 1);
    totalCustomerReched = 0;
    // The arrival callback runs later, when the walk ends, so it holds a Ref and checks it instead
    // of capturing a bare pointer to the table.
    bh::Ref<Table_Base> self = this;
    for (int i = 0; i < totalCuustomerRquested; ++i) {
        Customer* c = manager->GetNextCustomer();
        if (!c) break;
        // The index stays inside the seat list: the group is at most seats - 1, or 1 at a single
        // seat, and a table without seats has already returned.
        bh::Object* seat = customerPos_ArondTable[static_cast<size_t>(i)].get();
        c->chairIndex = i;
        c->CurrentTable = this;
        if (AICharacterControl* nav = c->getComponent<AICharacterControl>())
            nav->SetTarget(seat, [self](bh::Object& who) {
                if (Table_Base* t = self.get()) t->CustomerReachedAtTAble(who);
            });
        // The loop stops at the first missing customer rather than skipping it, so the position in
        // this list stays equal to chairIndex.
        DummyCustomerList.push_back(c);
    }
    // A pool that could make no customer leaves a smaller group, which still orders and pays.
    totalCuustomerRquested = static_cast<int32_t>(DummyCustomerList.size());
    // Taken after the trim above: if 3 were wanted and 2 came, the order is published at the
    // second arrival and the payment is for 2.
    DummyCustomerCount = totalCuustomerRquested;
    if (totalCuustomerRquested > 0) ++groupsCalled_;
}

int Table_Base::largestGroup() const {
    // Never every seat: a table of s seats takes 1 to s - 1 customers (one at one or two seats).
    return std::max(1, static_cast<int>(customerPos_ArondTable.size()) - 1);
}

void Table_Base::CustomerReachedAtTAble(bh::Object& who) {
    Customer* c = who.getComponent<Customer>();
    // Only a member of the current group takes a seat here, and only once.
    if (!c || c->isSeated() ||
        std::none_of(DummyCustomerList.begin(), DummyCustomerList.end(),
                     [c](const bh::Ref<Customer>& r) { return r.get() == c; }))
        return;
    Order_UI_Manager* order = order_UI_Manager.get();
    // Runs once for every arrival, while Activate and CreatOrder below run only for the last one,
    // when the count reaches the group size. A group of 3 gives three pre-orders and one order.
    if (order) order->CreatePreOrder();
    ++totalCustomerReched;
    if (totalCustomerReched == totalCuustomerRquested && order) {
        order->Activate();
        order->CreatOrder();
    }
    c->SitDown();
}

void Table_Base::customersDoneEating() {
    // With no group there is nobody to send out, so a repeated call leaves no second coin stack.
    if (DummyCustomerList.empty()) return;
    for (const bh::Ref<Customer>& r : DummyCustomerList)
        if (Customer* c = r.get()) c->FinishedEating();
    // The stack size is read from the list, so this has to come before the clear.
    GiveCoinStack(static_cast<int>(DummyCustomerList.size()));
    DummyCustomerList.clear();
    ++groupsDismissed_;
}

void Table_Base::GiveCoinStack(int x) {
    // The coin stack sizes follow the group: 1 small, 2 medium, 3 large.
    if (x < 1 || x > 3) {
        bh::Log::error("level data: the table " + world().pathOf(object()) +
                       " sent out a group of " + std::to_string(x) +
                       ", which has no coin stack size");
        return;
    }
    CoinStack_Type type = x == 1   ? CoinStack_Type::Small
                          : x == 2 ? CoinStack_Type::Medium
                                   : CoinStack_Type::Large;
    PoolingManager* pools = PoolingManager::Instance();
    bh::Object* stack = pools ? pools->InstantiateCoin(type) : nullptr;
    if (!stack) return;
    stack->setPosition(object().position() + bh::Vec3{0, 1, 0});
    if (CoinStackTrigger* trigger = stack->getComponent<CoinStackTrigger>())
        trigger->table_Base = this;
    // From here until addCoinToPlayerCurrency clears it, RequestNewCustomer turns every call away,
    // although the customer list is already empty.
    coinStack_ = stack;
    if (LevelComplete_Celebration* c = LevelComplete_Celebration::Instance.get())
        c->ShowConfetiRain_WithCoinStack(object());
}

void Table_Base::addCoinToPlayerCurrency() {
    // Cleared first and whether or not a wallet is found, because the call for the next group
    // would otherwise be refused.
    coinStack_ = nullptr;
    if (UI_Handler* ui = UI_Handler::Instance())
        if (GameplayCurrency* wallet = ui->_GameplayCurrency.get())
            wallet->AddCash(DummyCustomerCount * 5);
}

// Only the public data is registered; coinStack_ and the two group counters are left out and start
// from their defaults.
BH_REGISTER_COMPONENT(Table_Base) {
    using T = Table_Base;
    type.field("tableStatus", &T::tableStatus);
    type.field("customerPos_ArondTable", &T::customerPos_ArondTable);
    type.field("DummyCustomerList", &T::DummyCustomerList);
    type.field("ServingPositons_AtTable", &T::ServingPositons_AtTable);
    type.field("WaiterStatndig_Position", &T::WaiterStatndig_Position);
    type.field("order_UI_Manager", &T::order_UI_Manager);
    type.field("totalCuustomerRquested", &T::totalCuustomerRquested);
    type.field("totalCustomerReched", &T::totalCustomerReched);
    type.field("DummyCustomerCount", &T::DummyCustomerCount);
    type.field("productDeliver_AtTable", &T::productDeliver_AtTable);
}
