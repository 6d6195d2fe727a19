#include "game/construction/Construction_RefillBoxInventory.h"

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/logistics/TruckMovement.h"
#include "game/production/ProductionArea_Base.h"

void Construction_RefillBoxInventory::OnTriggerStay(bh::Collider& other) {
    auto* truck = dynamic_cast<ProductReciever_Truck*>(stackOf(other));
    if (!truck || !transferDue(truck)) return;
    bh::Object* box = truck->getAppListItem(RawMaterial::Box);
    ProductionArea_Base* area = productionArea_Base.get();
    // A full area takes no box: the truck keeps it until a place is free (a box handed past the
    // last slot would have nowhere to land).
    if (box && area && area->CurrentActive_Products + area->arrivingCount() >= area->capacity())
        return;
    if (box && required_Mat_Quantity != 0 && area) {
        reloadAsked_ = false;
        // The box leaves the truck as it is handed: the next step hands the next one.
        truck->decreaseCounter();
        area->Activate_Prod_In_Production_Area(*box);
        ++handed_;
        return;
    }
    // Once per emptying: a truck already sent away is not sent again every 0.05 s.
    if (reloadAsked_) return;
    reloadAsked_ = true;
    ++reloads_;
    if (TruckMovement* m = truck->truckMovement.get()) m->moveTo_A_ToRelod();
}

BH_REGISTER_COMPONENT_BASE(Construction_RefillBoxInventory, Construction_RequiredMaterial) {
    type.field("productionArea_Base", &Construction_RefillBoxInventory::productionArea_Base);
}
