#pragma once
// The customer pool. A table asks for a customer and gets one standing active at the entrance:
// the most recently parked one, or, when none is parked, a new one made from a template chosen
// at random. Customers who leave are parked again, so the pool only grows, to the most that
// were ever in play at once.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/data/Prefab.h"
#include "game/core/Helper_Systems_Singleton.h"

class Customer;

class CustomerManager : public Helper_Systems::Singleton<CustomerManager> {
    BH_COMPONENT(CustomerManager)
  public:
    std::vector<bh::Prefab> customers;    ///< the customer templates (their looks)
    bh::Ref<bh::Object> Instantiate_pos;  ///< the entrance: customers start here
    bh::Ref<bh::Object> Final_pos;        ///< the exit customers walk to when they leave
    bh::Ref<bh::Object> PoolParent;       ///< parent of parked customers
    bh::Ref<bh::Object> unParent;         ///< parent of customers in play
    std::vector<bh::Ref<Customer>> GettingService_Pool;  ///< not used
    std::vector<bh::Ref<Customer>> Wating_Pool;          ///< looked at first; nothing fills it
    std::vector<bh::Ref<Customer>> Free_Pool;            ///< parked customers; back is the top

    void SingletonAwake() override;

    /// An active customer standing at the entrance; null when none can be made (no templates).
    Customer* GetNextCustomer();
    /// Parks a customer: under PoolParent, inactive, on top of the free pool. A customer already
    /// parked is not parked twice.
    void AddToFreePool(Customer& customer);
    Customer* is_HaveAWaitingCustomer();
    /// Pops the top parked customer (making one first when none is parked), under unParent.
    Customer* Is_InFreePool();
    void GenerateNewCustomer();

    /// How many customers the pool has made.
    int createdCount() const { return created_; }
    /// Every customer the pool has made, parked or in play.
    const std::vector<bh::Ref<Customer>>& made() const { return made_; }
    bool isParked(const Customer& customer) const;

  private:
    int created_ = 0;
    std::vector<bh::Ref<Customer>> made_;
};
