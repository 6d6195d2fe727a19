/*
 * Supplies customers and takes them back, using parked ones before making more. GetNextCustomer
 * tries the waiting list, then Is_InFreePool, which has a customer made when the free pool is
 * empty; the chosen one is put at the entrance and activated. Both lists are used as stacks of
 * handles, and entries whose customer is gone are dropped as they are popped.
 */
#include "game/dining/CustomerManager.h"

#include <algorithm>
#include <string>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/dining/Customer.h"

namespace {
constexpr size_t kPoolRoom = 32;  // customers the lists hold without growing
}

void CustomerManager::SingletonAwake() {
    Free_Pool.reserve(kPoolRoom);
    made_.reserve(kPoolRoom);
}

bool CustomerManager::isParked(const Customer& c) const {
    return std::any_of(Free_Pool.begin(), Free_Pool.end(),
                       [&c](const bh::Ref<Customer>& r) { return r.get() == &c; });
}

Customer* CustomerManager::is_HaveAWaitingCustomer() {
    while (!Wating_Pool.empty()) {
        bh::Ref<Customer> top = Wating_Pool.back();
        Wating_Pool.pop_back();
        if (Customer* c = top.get()) return c;
    }
    return nullptr;
}

void CustomerManager::GenerateNewCustomer() {
    if (customers.empty()) {
        bh::Log::error("level data: " + world().pathOf(object()) +
                       ": CustomerManager.customers lists no customer template");
        return;
    }
    const bh::Prefab& look = customers[static_cast<size_t>(
        world().random().range(0, static_cast<int>(customers.size())))];
    bh::Object* at = Instantiate_pos.get();
    bh::Object* parent = PoolParent.get();
    bh::Object* made = at ? bh::instantiate(look, parent, at->position(), at->rotation())
                          : bh::instantiate(look, parent);
    if (!made) return;
    Customer* c = made->getComponent<Customer>();
    if (!c) {
        bh::Log::error("level data: the customer template made " + world().pathOf(*made) +
                       ", which has no Customer");
        // Destroyed at once, since an object without a Customer could not be pooled and would be
        // left in the scene.
        world().destroy(*made);
        return;
    }
    // Counted up before use, so the first one is Customer_1.
    made->name = "Customer_" + std::to_string(++created_);
    made_.push_back(c);
    // A new customer enters through the pool like a returning one, and Is_InFreePool pops him
    // straight away.
    AddToFreePool(*c);
}

void CustomerManager::AddToFreePool(Customer& c) {
    // A second entry for the same customer would let him be handed out twice at once.
    if (isParked(c)) return;
    c.object().setParent(PoolParent.get(), true);
    c.object().setActive(false);
    Free_Pool.push_back(&c);
}

// Each pass removes one entry, so stale handles cannot keep the loop going. A pool still empty
// after GenerateNewCustomer means none could be made, and the result is null.
Customer* CustomerManager::Is_InFreePool() {
    while (true) {
        if (Free_Pool.empty()) {
            GenerateNewCustomer();
            if (Free_Pool.empty()) return nullptr;
        }
        bh::Ref<Customer> top = Free_Pool.back();
        Free_Pool.pop_back();
        if (Customer* c = top.get()) {
            c->object().setParent(unParent.get(), true);
            return c;
        }
    }
}

Customer* CustomerManager::GetNextCustomer() {
    Customer* c = is_HaveAWaitingCustomer();
    if (!c) c = Is_InFreePool();
    if (!c) return nullptr;
    if (bh::Object* at = Instantiate_pos.get()) {
        c->object().setPosition(at->position());
        c->object().setRotation(at->rotation());
    }
    // Activated after being placed, so his OnEnable and first Update already find him at the
    // entrance.
    c->object().setActive(true);
    return c;
}

BH_REGISTER_COMPONENT(CustomerManager) {
    using M = CustomerManager;
    type.field("customers", &M::customers);
    type.field("Instantiate_pos", &M::Instantiate_pos);
    type.field("Final_pos", &M::Final_pos);
    type.field("PoolParent", &M::PoolParent);
    type.field("unParent", &M::unParent);
    type.field("GettingService_Pool", &M::GettingService_Pool);
    type.field("Wating_Pool", &M::Wating_Pool);
    type.field("Free_Pool", &M::Free_Pool);
}
