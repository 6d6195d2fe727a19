/*
 * A pile of boxes built on the base station, differing in how its count is restored and how a box
 * flies in.
 */
#include "game/production/ProductionArea_Boxes.h"

#include <algorithm>
#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/progression/Upgrade_Order.h"

void ProductionArea_Boxes::ActivateProducts_FetchedByDatabase() {
    if (Upgrade_Order* o = order()) {
        int limit = std::min(o->Max_Capacity_of_Products, static_cast<int>(Product.size()));
        // The count comes from the saved step, not from the field as in the base. With 12 saved, a
        // maximum of 10 and 8 slots, 8 are shown and 2 places stay free. The base call then shows
        // the slots.
        CurrentActive_Products = std::clamp(o->CurrentActive_Products, 0, std::max(0, limit));
        o->Current_Capacity_of_Products = o->Max_Capacity_of_Products - CurrentActive_Products;
        if (bh::Log::level() <= bh::LogLevel::Debug)
            bh::Log::debug(
                "Max_Capacity_of_Products=" + std::to_string(o->Max_Capacity_of_Products) +
                " CurrentActive_Products=" + std::to_string(CurrentActive_Products) +
                " Current_Capacity_of_Products" + std::to_string(o->Current_Capacity_of_Products));
    }
    ProductionArea_Base::ActivateProducts_FetchedByDatabase();
}

void ProductionArea_Boxes::Activate_Prod_In_Production_Area(bh::Object& PickLocation,
                                                            CarryCallback CompleteAction) {
    PoolingManager* pools = PoolingManager::Instance();
    // The kind is fixed to Box whatever rawMaterial says. Unlike the base flight, this one ends
    // exactly on the slot and lands when the move completes.
    bh::Object* box = pools ? pools->Instantiate(RawMaterial::Box, PickLocation) : nullptr;
    if (!box) {
        if (CompleteAction) CompleteAction();
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    flyOntoSlot(*box, refs ? refs->movementSpeed : 0.25f, std::move(CompleteAction));
    bh::tween::localRotate(*box, bh::Vec3{0, 0, 0}, 10.0f);
}

// Reached through the virtual call in MovedNewObjToPos each time a box lands.
void ProductionArea_Boxes::Active() {
    activeCountingFreePlaces();
}

BH_REGISTER_COMPONENT_BASE(ProductionArea_Boxes, ProductionArea_Base) {
    type.field("WaiterPickUp_Position", &ProductionArea_Boxes::WaiterPickUp_Position);
}
