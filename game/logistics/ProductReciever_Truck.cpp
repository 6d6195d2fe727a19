/*
 * Tracks the truck's load as a fixed list of box objects plus a count, curently_Product_In_Player:
 * unloading hides boxes from the top down and reloading shows them all again, so no box is created
 * or destroyed. TruckMovement calls unloadStep on each frame it may unload, and SendNext makes the
 * calls wait while a box is in flight. When no box can go, the truck is sent off to reload.
 */
#include "game/logistics/ProductReciever_Truck.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/core/Item.h"
#include "game/logistics/TruckMovement.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/Upgrade_Order.h"

void ProductReciever_Truck::Start() {
    ProductReciever_Base::Start();
    curently_Product_In_Player = static_cast<int>(AllProductsAvalible.size());
}

// The count is one more than the top box's index: with three boxes aboard it is 3 and index 2 is
// returned. A count outside the list gives null.
bh::Object* ProductReciever_Truck::getAppListItem(RawMaterial) {
    if (curently_Product_In_Player <= 0 ||
        curently_Product_In_Player > static_cast<int>(AllProductsAvalible.size()))
        return nullptr;
    Item* top = AllProductsAvalible[static_cast<size_t>(curently_Product_In_Player - 1)].get();
    return top ? &top->object() : nullptr;
}

void ProductReciever_Truck::decreaseCounter() {
    // Hide first, then count down: the lookup depends on the count and would otherwise find the
    // box below.
    if (bh::Object* top = getAppListItem(RawMaterial::Box)) top->setActive(false);
    if (curently_Product_In_Player > 0) --curently_Product_In_Player;
}

void ProductReciever_Truck::ActivateBoxesAgainInTruck() {
    for (const bh::Ref<Item>& r : AllProductsAvalible)
        if (Item* it = r.get()) it->object().setActive(true);
    curently_Product_In_Player = static_cast<int>(AllProductsAvalible.size());
}

void ProductReciever_Truck::unloadStep() {
    ProductionArea_Boxes* pile = productionArea_Boxes.get();
    Upgrade_Order* o = pile ? pile->order() : nullptr;
    // Without a pile or its order the room counts as 0, which sends the truck away.
    int free = o ? o->Current_Capacity_of_Products : 0;
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug("Current_Capacity_of_Products_" + std::to_string(free));
    if (!SendNext) return;
    // Cleared before the hand-over, so the pile's callback is what sets it again.
    SendNext = false;
    bh::Object* box = getAppListItem(RawMaterial::Box);
    bh::Log::debug("ActivateOnetimeBool_B");
    if (box && pile && free > 0 && !pile->IsActiveProductsAtMax()) {
        bh::Log::debug("ActivateOnetimeBool");
        decreaseCounter();
        ++delivered_;
        bh::Ref<ProductReciever_Truck> self = this;
        pile->Activate_Prod_In_Production_Area(*box, [self] {
            if (self) self->SendNext = true;
        });
        return;
    }
    // Must be true again before leaving, or the next visit would return early at every step.
    SendNext = true;
    if (TruckMovement* m = truckMovement.get()) {
        m->OneTime = false;
        m->moveTo_A_ToRelod();
    }
}

BH_REGISTER_COMPONENT_BASE(ProductReciever_Truck, ProductReciever_Base) {
    using T = ProductReciever_Truck;
    type.field("truckMovement", &T::truckMovement);
    type.field("t_For_Prod_in_Player", &T::t_For_Prod_in_Player);
    type.field("t_For_Prod_in_Player_Adjustment_Val", &T::t_For_Prod_in_Player_Adjustment_Val);
    type.field("productionArea_Boxes", &T::productionArea_Boxes);
    type.field("SendNext", &T::SendNext);
}
