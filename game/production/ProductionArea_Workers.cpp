/*
 * Launches workers from the machine point to their slots on a timer and offers them to a player
 * who stays in the trigger. Update counts down and calls launch, whose tween callback shows the
 * slot's object and raises CurrentActive_Products. OnTriggerStay reads that count to decide
 * whether there is a worker to hand over. Currentgenerally is raised at the launch and
 * CurrentActive_Products at the arrival, so a worker in flight is in the first count but not yet
 * in the second.
 */
#include "game/production/ProductionArea_Workers.h"

#include <algorithm>

#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/player/WorkerReciever_In_Player.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Cooker.h"

// Gives null for an index outside Product as well as for an empty handle, so callers test the
// result.
bh::Object* ProductionArea_Workers::slot(int index) const {
    if (index < 0 || index >= static_cast<int>(Product.size())) return nullptr;
    return Product[static_cast<size_t>(index)].get();
}

void ProductionArea_Workers::Update() {
    // Counted at launch, so a long frame can neither send two workers to one slot nor pass the
    // total; a pad with fewer slots than its total stops at its last slot.
    int total = std::min(TotalGenerationCapacity, static_cast<int>(Product.size()));
    if (Currentgenerally >= total) return;
    t_For_Production -= world().time().deltaTime;
    if (t_For_Production > 0) return;
    // The timer is set, not added to, so overshoot is dropped: a timer at -0.05 still leaves 0.15
    // s until the next launch.
    t_For_Production = 0.15f;
    launch();
}

void ProductionArea_Workers::launch() {
    // The number is taken before the checks below, so a launch that stops early still uses it up.
    // With Currentgenerally at 2, this launch aims at slot 2 and the next at slot 3.
    int index = Currentgenerally++;
    bh::Object* target = slot(index);
    bh::Object* start = MachinePoint.get();
    if (!target || !start) return;
    bh::Object* parent = object().parent();
    bh::Object* worker =
        bh::instantiate(ProductPrefeb, parent, start->position(), start->rotation());
    if (!worker) return;
    bh::Ref<ProductionArea_Workers> self = this;
    bh::Ref<bh::Object> moving = worker;
    bh::tween::move(*worker, target->position(), 0.14f).onComplete([self, moving, index] {
        // The flying worker is just for show: it is destroyed even if the pad has gone, and the
        // slot's own object appears in its place.
        if (bh::Object* w = moving.get()) w->world().destroy(*w);
        ProductionArea_Workers* pad = self.get();
        if (!pad) return;
        if (bh::Object* s = pad->slot(index)) s->setActive(true);
        ++pad->CurrentActive_Products;
    });
}

void ProductionArea_Workers::OnTriggerStay(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    t_For_Prod_in_Player -= world().time().deltaTime;
    if (t_For_Prod_in_Player > 0) return;
    WorkerReciever_In_Player* line =
        other.object().getComponentInParent<WorkerReciever_In_Player>();
    if (!line) return;
    // Reloaded only after a worker line was found, so a Player collider without one does not use
    // up the interval. The reload happens even when nothing can be handed over.
    t_For_Prod_in_Player = t_For_Prod_in_Player_Adjustment_Val;
    if (CurrentActive_Products > 0 && !line->IsCapacityAtMax()) line->Add_Worker_In_Player(*this);
}

BH_REGISTER_COMPONENT(ProductionArea_Workers) {
    using W = ProductionArea_Workers;
    type.field("unlockedParameters", &W::unlockedParameters);
    type.field("productionArea_Upgrades", &W::productionArea_Upgrades);
    type.field("ProductPrefeb", &W::ProductPrefeb);
    type.field("MachinePoint", &W::MachinePoint);
    type.field("t_For_Prod_in_Player", &W::t_For_Prod_in_Player);
    type.field("t_For_Prod_in_Player_Adjustment_Val", &W::t_For_Prod_in_Player_Adjustment_Val);
    type.field("t_For_Production", &W::t_For_Production);
    type.field("Product", &W::Product);
    type.field("CurrentActive_Products", &W::CurrentActive_Products);
    type.field("TotalGenerationCapacity", &W::TotalGenerationCapacity);
    type.field("CurrentPickedByPlayer", &W::CurrentPickedByPlayer);
    type.field("Currentgenerally", &W::Currentgenerally);
    type.field("OneTime_StartProductin", &W::OneTime_StartProductin);
    type.field("OneTime_MoveToNextRawmaterial", &W::OneTime_MoveToNextRawmaterial);
}
