/*
 * Builds a table's order from its customers' random wishes, mirrors the lines into the bubble's
 * slots and enters or leaves the restaurant's queue. Wishes gather until CreatOrder draws them,
 * marks the order published and queues the table; DeActivate takes back the flag and the queue
 * entry but leaves the lines. Lines are addressed by index throughout.
 */
#include "game/dining/Order_UI_Manager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Table_Base.h"
#include "game/level/Level_Base.h"

void Order_UI_Manager::CreatePreOrder() {
    Level_Base* level = Level_Base::Instance();
    Order line;
    line.rawMaterial = level ? level->get_RandomRecipeFromUnlock() : RawMaterial::None;
    line.Quantity = world().random().range(1, 4);  // 1 to 3
    // The total grows even when the wish merges: a wish for 2 and another for 3 of one kind leave
    // one line of 5 and a total of 5.
    RequestedOrderAmount += line.Quantity;
    for (Order& o : orders)
        if (o.rawMaterial == line.rawMaterial) {
            o.Quantity += line.Quantity;
            return;
        }
    orders.push_back(line);
}

void Order_UI_Manager::CreatOrder() {
    RefreshSlots();
    published_ = true;
    if (Order_Management_System* queue = Order_Management_System::Instance())
        queue->Add_Order_in_Queue(this);
}

void Order_UI_Manager::Activate() {
    object().setActive(true);
}

void Order_UI_Manager::DeActivate() {
    object().setActive(false);
    published_ = false;
    if (Order_Management_System* queue = Order_Management_System::Instance())
        queue->RemoveSpecific_Order_From_Queue(this);
}

bool Order_UI_Manager::DoNeedThisItem(RawMaterial rawMaterial) const {
    for (const Order& o : orders)
        if (o.rawMaterial == rawMaterial && o.Quantity > 0) return true;
    return false;
}

bool Order_UI_Manager::HasOpenLine() const {
    for (const Order& o : orders)
        if (o.Quantity > 0) return true;
    return false;
}

Order_UI_Info* Order_UI_Manager::slot(int i) {
    if (i >= 0 && i < static_cast<int>(order_UI_Infos.size()))
        if (Order_UI_Info* s = order_UI_Infos[static_cast<size_t>(i)].get()) return s;
    if (!shortReported_) {
        shortReported_ = true;
        bh::Log::error("level data: the order bubble " + world().pathOf(object()) + " has " +
                       std::to_string(order_UI_Infos.size()) + " slots; line " + std::to_string(i) +
                       " cannot be shown");
    }
    return nullptr;
}

void Order_UI_Manager::UpdateText(int i, int32_t quantity) {
    if (Order_UI_Info* s = slot(i)) s->setCount(quantity);
}

void Order_UI_Manager::RemoveLine(int i) {
    if (i < 0 || i >= static_cast<int>(orders.size())) return;
    orders.erase(orders.begin() + i);
    RefreshSlots();
}

void Order_UI_Manager::RefreshSlots() {
    for (size_t i = 0; i < orders.size(); ++i)
        if (Order_UI_Info* s = slot(static_cast<int>(i))) s->Activate(orders[i]);
    // Reads the list directly, because slot() would log an error for an empty entry that no line
    // needs.
    for (size_t i = orders.size(); i < order_UI_Infos.size(); ++i)
        if (Order_UI_Info* s = order_UI_Infos[i].get()) s->Deactivate();
}

bool Order_UI_Manager::IsAllCustomersDoneEating() {
    // Deliveries lower the lines but not this total, so it still holds the full order while the
    // group eats. With 5 ordered, the fifth item eaten gives true. After the reset both counters
    // are 0, and a further call gives true again.
    if (OrderEatenByCustomeers < RequestedOrderAmount) return false;
    OrderEatenByCustomeers = 0;
    RequestedOrderAmount = 0;
    return true;
}

BH_REGISTER_COMPONENT(Order_UI_Manager) {
    using M = Order_UI_Manager;
    type.field("order_UI_Infos", &M::order_UI_Infos);
    type.field("orders", &M::orders);
    type.field("RequestedOrderAmount", &M::RequestedOrderAmount);
    type.field("OrderEatenByCustomeers", &M::OrderEatenByCustomeers);
    type.field("table_Base", &M::table_Base);
}
