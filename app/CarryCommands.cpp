/*
 * Gives the driver two read-only views of how goods move: the stack that someone carries and the
 * state of a station or truck. Each command finds its object, passes it to a function that turns
 * the components into JSON, and raises an error when the object has nothing of the kind. Both
 * functions have external linkage, so other code can build the same JSON.
 */
#include "app/CarryCommands.h"

#include "app/App.h"
#include "app/Driver.h"
#include "app/SceneCommands.h"
#include "game/core/Item.h"
#include "game/core/ReferenceManager.h"
#include "game/logistics/ProductReciever_Truck.h"
#include "game/logistics/TruckMovement.h"
#include "game/player/ItemReciver_InPlayer.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/progression/Upgrade_Order.h"

namespace app {

nlohmann::json carriedStackJson(const ProductReciever_Base& stack) {
    nlohmann::json items = nlohmann::json::array();
    // A reference that no longer leads to an item is listed as "gone" rather than skipped, so
    // positions in the list still match the stack. The count is a separate field of the stack, and
    // comparing the two shows when they disagree.
    for (const bh::Ref<Item>& r : stack.AllProductsAvalible)
        items.push_back(r ? toString(r->rawMaterial) : "gone");
    nlohmann::json out{{"count", stack.curently_Product_In_Player},
                       {"capacity", stack.CurrentRecievingCapacity},
                       {"full", stack.IsCapacityAtMax()},
                       {"items", items},
                       {"inFlight", stack.inFlightCount()}};
    // Only the player's stack has this label, so the key is missing for other carriers.
    if (auto* p = dynamic_cast<const ItemReciver_InPlayer*>(&stack)) out["label"] = p->maxLabel();
    return out;
}

// Looks for a production area first and a truck second, so an object with both is described as the
// area. A null result means neither was found, and the caller turns that into an error.
nlohmann::json stationJson(const bh::Object& obj) {
    if (auto* a = obj.getComponent<ProductionArea_Base>()) {
        nlohmann::json out{{"type", std::string(a->typeName())},
                           {"kind", toString(a->rawMaterial)},
                           {"count", a->CurrentActive_Products},
                           {"slots", a->Product.size()},
                           {"picked", a->CurrentPickedByPlayer},
                           {"arriving", a->arrivingCount()},
                           {"productReceived", a->IsProductReceived},
                           {"restored", a->savedStateRestored()},
                           {"gates",
                            {{"player", a->SendNext_Player},
                             {"waiter", a->SendNext_Waiter},
                             {"worker", a->SendNext_Worker}}}};
        // The order is optional. Without one the three capacity keys are left out, not sent as
        // zero.
        if (Upgrade_Order* o = a->order()) {
            out["capacity"] = o->Max_Capacity_of_Products;
            out["free"] = o->Current_Capacity_of_Products;
            out["savedCount"] = o->CurrentActive_Products;
        }
        // Drop areas are production areas with one more gate, which is added to the gates object
        // built above.
        if (auto* d = dynamic_cast<const DropArea_Boxes*>(a)) {
            out["gates"]["unload"] = d->SendNext;
            out["cooking"] = d->isprocessing;
        }
        return out;
    }
    if (auto* m = obj.getComponent<TruckMovement>()) {
        nlohmann::json out{{"type", "TruckMovement"},
                           {"atUnloadPoint", m->atUnloadPoint()},
                           {"unloading", m->OneTime},
                           {"drivesToB", m->drivesToB()}};
        // The truck's load is held by a separate component on the same object; without it only the
        // movement is reported.
        if (auto* r = obj.getComponent<ProductReciever_Truck>()) {
            out["boxes"] = r->curently_Product_In_Player;
            out["delivered"] = r->boxesDelivered();
            out["gates"] = {{"unload", r->SendNext}};
        }
        return out;
    }
    return nullptr;
}

void addCarryCommands(App& app, Driver& driver) {
    driver.add("carried", "carried [object path]", [&app](const Driver::Args& a) {
        const ProductReciever_Base* stack = nullptr;
        // With no path the command means the player's stack, found through the reference manager,
        // which can be missing when no level is loaded. With a path it accepts any object that has
        // a stack component.
        if (a.empty()) {
            ReferenceManager* refs = ReferenceManager::Instance();
            stack = refs ? refs->item_Reciever.get() : nullptr;
            if (!stack) throw DriverError("the loaded level has no player stack");
        } else {
            bh::Object& o = objectAt(app.world(), a[0]);
            stack = o.getComponent<ProductReciever_Base>();
            if (!stack) throw DriverError("\"" + a[0] + "\" carries no stack");
        }
        return carriedStackJson(*stack);
    });
    driver.add("station", "station <object path>", [&app](const Driver::Args& a) {
        bh::Object& o = objectAt(app.world(), Driver::arg(a, 0, "object path"));
        nlohmann::json s = stationJson(o);
        if (s.is_null()) throw DriverError("\"" + a[0] + "\" is no station");
        return nlohmann::json{{"station", s}};
    });
}

}  // namespace app
