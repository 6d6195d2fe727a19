/*
 * Holds a first-come queue of order bubbles through references that turn null when their object
 * goes away. Adding appends and refuses duplicates, and the search by kind walks from the front,
 * so the table queued first wins. Dead entries are purged when the next one is taken; the lookups
 * step over them.
 */
#include "game/dining/Order_Management_System.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "game/dining/Order_UI_Manager.h"

void Order_Management_System::dropDead() {
    // A table whose scene went away leaves no dead entry behind.
    orders.erase(std::remove_if(orders.begin(), orders.end(),
                                [](const bh::Ref<Order_UI_Manager>& r) { return !r.get(); }),
                 orders.end());
}

bool Order_Management_System::isQueued(const Order_UI_Manager* m) const {
    return std::any_of(orders.begin(), orders.end(),
                       [m](const bh::Ref<Order_UI_Manager>& r) { return r.get() == m; });
}

void Order_Management_System::Add_Order_in_Queue(Order_UI_Manager* m) {
    if (!m || isQueued(m)) return;
    orders.push_back(m);
}

Order_UI_Manager* Order_Management_System::GetNext_Order_From_Queue() {
    // Purging first makes sure that null means an empty queue and not a dead first entry.
    dropDead();
    if (orders.empty()) return nullptr;
    Order_UI_Manager* first = orders.front().get();
    orders.erase(orders.begin());
    return first;
}

void Order_Management_System::RemoveSpecific_Order_From_Queue(Order_UI_Manager* m) {
    for (auto it = orders.begin(); it != orders.end(); ++it)
        if (it->get() == m) {
            orders.erase(it);
            // A table is queued once, so the search can end here; the erase has also made the
            // iterator invalid.
            return;
        }
}

bool Order_Management_System::Is_orderAvailable() const {
    return std::any_of(orders.begin(), orders.end(),
                       [](const bh::Ref<Order_UI_Manager>& r) { return r.get() != nullptr; });
}

Order_UI_Manager* Order_Management_System::GetAllTables_Required_ThisItem(RawMaterial kind) {
    for (const bh::Ref<Order_UI_Manager>& r : orders)
        if (Order_UI_Manager* m = r.get(); m && m->DoNeedThisItem(kind)) return m;
    return nullptr;
}

bool Order_Management_System::firstMissingIcon(RawMaterial kind) {
    int v = static_cast<int>(kind);
    // The mask has 32 bits, and a shift outside 0 to 31 would be undefined. Such a kind counts as
    // new on each call.
    if (v < 0 || v >= 32) return true;
    uint32_t bit = 1u << v;
    bool first = (missingIcons_ & bit) == 0;
    missingIcons_ |= bit;
    return first;
}

BH_REGISTER_COMPONENT(Order_Management_System) {
    type.field("orders", &Order_Management_System::orders);
}
