/*
 * Walks every object of the world once and turns each helper it meets into one JSON entry. Two
 * families are told apart by component: those built on Staff_Base, which have errands and a
 * carried stack, and WorkerAI followers, which have only a target and a blend. Their entries share
 * some keys but not all, so a reader should look at "kind" before the rest. The small helpers
 * above the command handle null targets and stacks.
 */
#include "app/StaffCommands.h"

#include <string>

#include "app/App.h"
#include "app/Driver.h"
#include "engine/core/World.h"
#include "game/core/Item.h"
#include "game/staff/ItemReciver_Waiter_AI.h"
#include "game/staff/Staff_Base.h"
#include "game/staff/WaiterAI_Cooker_Serving.h"
#include "game/staff/WaiterAI_TableServing.h"
#include "game/staff/WorkerAI.h"

namespace app {

namespace {
nlohmann::json staffVec(bh::Vec3 v) {
    return nlohmann::json::array({v.x, v.y, v.z});
}
nlohmann::json staffPath(bh::World& world, const bh::Object* o) {
    return o ? nlohmann::json(world.pathOf(*o)) : nlohmann::json(nullptr);
}
// A reference whose item no longer exists is listed as "gone" and not skipped, so the list is as
// long as the stack's own and keeps its order. No stack gives an empty list.
nlohmann::json staffCarried(const ProductReciever_Base* stack) {
    nlohmann::json items = nlohmann::json::array();
    if (!stack) return items;
    for (const bh::Ref<Item>& r : stack->AllProductsAvalible)
        items.push_back(r ? toString(r->rawMaterial) : "gone");
    return items;
}
}  // namespace

void addStaffCommands(App& app, Driver& driver) {
    driver.add("staff", "staff", [&app](const Driver::Args&) {
        bh::World& w = app.world();
        nlohmann::json list = nlohmann::json::array();
        w.forEachObject([&](bh::Object& o) {
            // Tested first, so an object that had both components would be listed once, as staff.
            if (auto* s = o.getComponent<Staff_Base>()) {
                ItemReciver_Waiter_AI* stack = s->stack();
                list.push_back({
                    {"path", w.pathOf(o)},
                    {"kind", dynamic_cast<WaiterAI_TableServing*>(s) ? "waiter" : "boxWorker"},
                    {"hired", o.activeInHierarchy()},
                    {"state", s->stateName()},
                    {"target", staffPath(w, s->errandTarget())},
                    {"cooker", s->current_UnlockCooker},
                    {"carried", staffCarried(stack)},
                    {"count", stack ? stack->curently_Product_In_Player : 0},
                    {"capacity", stack ? stack->CurrentRecievingCapacity : 0},
                    {"label", stack ? stack->maxLabel() : std::string()},
                    {"position", staffVec(o.position())},
                    {"still", s->stillSeconds()},
                    {"unreachable", s->unreachableCount()},
                });
            } else if (auto* f = o.getComponent<WorkerAI>()) {
                // A follower counts as following only with both a target and an enabled component;
                // if either is lacking it is "idle".
                bh::Object* slot = f->target.get();
                list.push_back({{"path", w.pathOf(o)},
                                {"kind", "follower"},
                                {"hired", true},
                                {"state", slot && f->enabled() ? "following" : "idle"},
                                {"target", staffPath(w, slot)},
                                {"blend", f->blend()},
                                {"position", staffVec(o.position())}});
            }
            return true;
        });
        return nlohmann::json{{"staff", list}};
    });
}

}  // namespace app
