/*
 * Runs the waiter's round as a chain of walks. A target method records the machine or table it
 * heads for and calls walkTo with an Errand; arrived turns that errand into a flag, and atStation
 * uses the flag with the recorded station to trade there. Flags left from the last stop would make
 * atStation act at the wrong place, so they are cleared before a walk to another cooker.
 * SetTargetOfTable decides where a load goes, and emptying the stack at the bin starts the next
 * cooker's turn.
 */
#include "game/staff/WaiterAI_TableServing.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/core/Item.h"
#include "game/core/ReferenceManager.h"
#include "game/dining/Order_Management_System.h"
#include "game/dining/Order_UI_Manager.h"
#include "game/dining/ProductDeliver_AtTable.h"
#include "game/dining/Table_Base.h"
#include "game/economy/GarbageSystem.h"
#include "game/production/ProductionArea_Base.h"
#include "game/progression/UnlockedParameters_Cooker.h"
#include "game/staff/ItemReciver_Waiter_AI.h"

// A missing queue counts as no order. The order test comes first, so the machines are looked at
// only when some table is waiting.
bool WaiterAI_TableServing::mayStart() const {
    Order_Management_System* queue = Order_Management_System::Instance();
    return queue && queue->Is_orderAvailable() && IsAnyMachineActive();
}

// Looked up afresh on every call and null when the manager or its bin is absent, so callers must
// test the result.
GarbageSystem* WaiterAI_TableServing::bin() const {
    ReferenceManager* r = ReferenceManager::Instance();
    return r ? r->garbageSystem.get() : nullptr;
}

void WaiterAI_TableServing::clearErrand() {
    IsAtGarbadgeSpot = false;
    IsAtPckUpSpot = false;
    productionArea_PickUpSpot = nullptr;
    IsAtDropSpot = false;
    productDeliver_AtTable = nullptr;
}

// Leaves the arrival flags as they are; a caller coming from another station has to clear them
// first.
void WaiterAI_TableServing::setNewTargetForNewCooker() {
    UnlockedParameters_Cooker* entry = cookerToVisit(current_UnlockCooker);
    if (!entry) {
        reportOnce(&object(), "the level lists no cooker entries (Level_Base.UnlockedParameters)");
        walkTo(nullptr, Errand::PickUp);
        return;
    }
    // The machine and the standing point must come from the same entry: atStation trades with this
    // reference once the walk ends, wherever the waiter then stands.
    productionArea_PickUpSpot = entry->ProductArea;
    walkTo(entry->WaiterStaning_position.get(), Errand::PickUp, &entry->object(),
           "UnlockedParameters_Cooker.WaiterStaning_position");
}

void WaiterAI_TableServing::TakeSomeDelay_and_MoneToNextCooker() {
    bh::Log::debug("DOIncreament_a");
    clearErrand();
    bh::Log::debug("DOIncreament_AA");
    bh::Log::debug("DOIncreament");
    // The index has to advance before the next call, which reads current_UnlockCooker to choose
    // the cooker.
    DOIncreamentForNextTarget();
    setNewTargetForNewCooker();
}

void WaiterAI_TableServing::SetTargetOfTable() {
    IsAtPckUpSpot = false;
    productionArea_PickUpSpot = nullptr;
    IsAtDropSpot = false;
    productDeliver_AtTable = nullptr;
    ItemReciver_Waiter_AI* s = stack();
    Item* first = nullptr;
    // The count alone does not prove that the list has an entry, and front() on an empty list is
    // undefined, so both are tested.
    if (s && s->curently_Product_In_Player > 0 && !s->AllProductsAvalible.empty())
        first = s->AllProductsAvalible.front().get();
    // Only the first product's kind is looked up. Carrying A then B while only B is ordered finds
    // no table for A, and the waiter heads for the bin.
    RawMaterial kind = first ? first->rawMaterial : RawMaterial::None;
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug(std::string("SetTargetOfTable Remove Items order_rawMaterial") +
                       toString(kind));
    Order_Management_System* queue = Order_Management_System::Instance();
    Order_UI_Manager* order = queue ? queue->GetAllTables_Required_ThisItem(kind) : nullptr;
    Table_Base* table = order ? order->table_Base.get() : nullptr;
    if (table) {
        bh::Log::debug("SetTargetOfTable Remove Items AAAAAAA");
        productDeliver_AtTable = table->productDeliver_AtTable;
        walkTo(table->WaiterStatndig_Position.get(), Errand::Drop, &table->object(),
               "Table_Base.WaiterStatndig_Position");
        return;
    }
    // Reached only when no table was found: empty hands go on to the next cooker, a load falls
    // through to the bin.
    if (!first) {
        bh::Log::debug("SetTargetOfTable Remove Items CCCCCCCCC");
        TakeSomeDelay_and_MoneToNextCooker();
        return;
    }
    SetTargetOf_GarbdgeSystem();
}

void WaiterAI_TableServing::SetTargetOf_GarbdgeSystem() {
    clearErrand();
    GarbageSystem* g = bin();
    if (!g) {
        // Without a bin the products stay carried until a table orders them.
        reportOnce(&object(), "finds no garbage bin (ReferenceManager.garbageSystem)");
        // The errand was already cleared above, so only the advance and the new walk remain.
        DOIncreamentForNextTarget();
        setNewTargetForNewCooker();
        return;
    }
    walkTo(g->StandingPosFor_Waiter.get(), Errand::Garbage, &g->object(),
           "GarbageSystem.StandingPosFor_Waiter");
}

void WaiterAI_TableServing::ReachedPickUpTarget(bh::Object*) {
    IsAtPckUpSpot = true;
}

void WaiterAI_TableServing::ReachedDropTarget(bh::Object*) {
    IsAtDropSpot = true;
}

void WaiterAI_TableServing::Reached_GarbadgeTarget(bh::Object*) {
    IsAtGarbadgeSpot = true;
}

void WaiterAI_TableServing::arrived(Errand errand) {
    switch (errand) {
        case Errand::PickUp:
            ReachedPickUpTarget(&object());
            break;
        case Errand::Drop:
            ReachedDropTarget(&object());
            break;
        case Errand::Garbage:
            Reached_GarbadgeTarget(&object());
            break;
        default:
            break;
    }
}

void WaiterAI_TableServing::atStation() {
    bh::Collider* c = collider();
    if (!c) return;
    // Each exchange needs both the flag and the station, and loading takes precedence over
    // delivering.
    if (IsAtPckUpSpot && productionArea_PickUpSpot) {
        productionArea_PickUpSpot->WaiterInteraction(*c);
    } else if (IsAtDropSpot && productDeliver_AtTable) {
        productDeliver_AtTable->Deliverorder_Waiter(*c);
    }
    if (IsAtGarbadgeSpot) {
        ItemReciver_Waiter_AI* s = stack();
        if (GarbageSystem* g = bin(); g && s) g->RemoveItems_From_Waiter(*s);
        // Thrown products leave the list as they are thrown; one still in the air lands by
        // itself.
        if (!s || s->AllProductsAvalible.empty()) TakeSomeDelay_and_MoneToNextCooker();
    }
}

BH_REGISTER_COMPONENT_BASE(WaiterAI_TableServing, Staff_Base) {
    using W = WaiterAI_TableServing;
    type.field("IsAtGarbadgeSpot", &W::IsAtGarbadgeSpot);
    type.field("productionArea_PickUpSpot", &W::productionArea_PickUpSpot);
    type.field("productDeliver_AtTable", &W::productDeliver_AtTable);
}
