#pragma once
// One table's order and its bubble. The component sits on the bubble object, which is shown
// and hidden as a whole; its slots (Order_UI_Info) are children of the bubble.
//
// A group's visit: each customer who reaches his seat adds his wish (CreatePreOrder, the bubble
// stays hidden); when the last one sits the table shows the bubble and publishes the order
// (Activate, CreatOrder): the lines fill the slots and the table joins the queue. Deliveries
// lower the lines; finished lines are removed by the table's delivery checks, and the bubble is
// hidden and the table dequeued once nothing is left to deliver (DeActivate).
//
// Invariant of the bubble: slot i shows line i (icon, remaining count); later slots are hidden.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/dining/Order.h"
#include "game/dining/Order_UI_Info.h"

class Table_Base;

class Order_UI_Manager : public bh::Component {
    BH_COMPONENT(Order_UI_Manager)
  public:
    std::vector<bh::Ref<Order_UI_Info>> order_UI_Infos;  ///< the slots, in display order
    std::vector<Order> orders;           ///< the lines, in the order their kinds first appeared
    int32_t RequestedOrderAmount = 0;    ///< items the current group ordered in all
    int32_t OrderEatenByCustomeers = 0;  ///< items the current group has finished eating
    bh::Ref<Table_Base> table_Base;      ///< set by the table on its first frame
    /// An order-changed notification for listeners; nothing in the dining flow raises it.
    std::vector<std::function<void()>> OrderDataUpdated_Event;

    /// Adds one seated customer's wish: a random unlocked recipe, 1 to 3 of it, merged into the
    /// line of the same kind if there is one.
    void CreatePreOrder();
    /// Shows every line in its slot and queues the table (once: a queued table stays once).
    void CreatOrder();
    void Activate();
    /// Hides the bubble and takes the table out of the queue.
    void DeActivate();
    /// Some line of that kind still needs an item.
    bool DoNeedThisItem(RawMaterial rawMaterial) const;
    /// Writes `quantity` into slot i (slots that do not exist are skipped).
    void UpdateText(int i, int32_t quantity);
    /// True, with both counters reset, once the group has eaten all it ordered.
    bool IsAllCustomersDoneEating();
    void initilizeNewOrder() {}

    /// Removes line i (a finished one) and brings the slots back to the invariant.
    void RemoveLine(int i);
    /// Shows lines 0..n-1 in slots 0..n-1 and hides the rest.
    void RefreshSlots();
    /// Some line still needs an item (quantity above 0).
    bool HasOpenLine() const;
    /// Whether the order of the seated group is published: shown, queued and taking deliveries.
    /// Set by CreatOrder, cleared by DeActivate.
    bool isPublished() const { return published_; }
    /// The slot for line i, or null when the bubble has fewer slots (a level-data error, logged
    /// once per bubble).
    Order_UI_Info* slot(int i);

  private:
    bool published_ = false;
    bool shortReported_ = false;
};
