#pragma once
// The restaurant's queue of tables that wait for food: a table joins when its whole group is
// seated and its order shown, and leaves when its order is finished. Waiters ask it whether any
// order is open and which table needs a kind; ties go to the table queued first.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/Enums.h"
#include "game/core/Helper_Systems_Singleton.h"

class Order_UI_Manager;

class Order_Management_System : public Helper_Systems::Singleton<Order_Management_System> {
    BH_COMPONENT(Order_Management_System)
  public:
    std::vector<bh::Ref<Order_UI_Manager>> orders;  ///< the queue, oldest first

    /// Appends the table at the end, unless it is queued already (a table is queued once).
    void Add_Order_in_Queue(Order_UI_Manager* order_UI_Manager);
    /// Removes and returns the first entry; null when the queue is empty.
    Order_UI_Manager* GetNext_Order_From_Queue();
    /// Removes the table if it is queued.
    void RemoveSpecific_Order_From_Queue(Order_UI_Manager* order_UI_Manager);
    bool Is_orderAvailable() const;
    /// The first queued table that still needs that kind, or null.
    Order_UI_Manager* GetAllTables_Required_ThisItem(RawMaterial rawMaterial);

    bool isQueued(const Order_UI_Manager* order_UI_Manager) const;
    /// True the first time a kind without an icon is reported in this level, so the level-data
    /// error is logged once.
    bool firstMissingIcon(RawMaterial kind);

  private:
    void dropDead();
    uint32_t missingIcons_ = 0;  // one bit per kind already reported
};
