#pragma once
// A dining table: it calls a group of customers to its seats, collects their order as they sit
// (Order_UI_Manager), lets the serving zone on the same object (ProductDeliver_AtTable) put the
// delivered products on it, and when the whole order is eaten it sends the group out and leaves
// a coin stack whose collection pays the group and calls the next one.
//
// A table cycles: waiting for its group (customers walking to their seats) -> ordered (bubble
// shown, queued, taking deliveries, customers eating) -> paid (coin stack on the table) -> back
// to waiting once the stack has been collected.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Enums.h"

class Customer;
class Order_UI_Manager;
class ProductDeliver_AtTable;

class Table_Base : public bh::Component {
    BH_COMPONENT(Table_Base)
  public:
    TableStatus tableStatus = TableStatus::Locked;            ///< level data; nothing reads it
    std::vector<bh::Ref<bh::Object>> customerPos_ArondTable;  ///< the seats; their number
    std::vector<bh::Ref<Customer>> DummyCustomerList;         ///< the current group, index = seat
    /// For each seat, where that customer's food stands while he eats.
    std::vector<bh::Ref<bh::Object>> ServingPositons_AtTable;
    bh::Ref<bh::Object> WaiterStatndig_Position;  ///< where a waiter stands to serve
    bh::Ref<Order_UI_Manager> order_UI_Manager;   ///< this table's order and bubble
    int32_t totalCuustomerRquested = 0;           ///< the size of the current group
    int32_t totalCustomerReched = 0;              ///< how many of it have sat down
    int32_t DummyCustomerCount = 0;               ///< the group's size, kept for the payment
    bh::Ref<ProductDeliver_AtTable> productDeliver_AtTable;  ///< found on the first frame

    void Start() override;

    /// Shows the table and calls its first group. Called by the table's unlock parameters.
    void Initialize();
    /// Calls a group of 1 to seats - 1 customers (1 at a table of one or two seats). A table
    /// whose group is still there, or whose coin stack still waits, calls nobody.
    virtual void RequestNewCustomer();
    /// The arrival callback of each customer of the group at his seat.
    void CustomerReachedAtTAble(bh::Object& customer);
    /// The group has eaten its whole order: it leaves and the coin stack is placed.
    virtual void customersDoneEating();
    /// Places the coin stack of a group of x (1 small, 2 medium, 3 large) above the table.
    void GiveCoinStack(int x);
    /// Pays 5 cash per customer of the group into the wallet. Called by the coin stack when its
    /// last coin has been launched; the stack then calls RequestNewCustomer.
    void addCoinToPlayerCurrency();

    /// The largest group this table calls: seats - 1, at least 1.
    int largestGroup() const;
    /// The coin stack waiting on the table, or null.
    bh::Object* coinStack() const { return coinStack_.get(); }
    /// How many groups this table has called and sent out (for checks and the driver).
    int groupsCalled() const { return groupsCalled_; }
    int groupsDismissed() const { return groupsDismissed_; }

  private:
    bh::Ref<bh::Object> coinStack_;
    int groupsCalled_ = 0;
    int groupsDismissed_ = 0;
};
