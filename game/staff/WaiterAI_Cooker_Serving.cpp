/*
 * Drives a box worker between the level's box pile and the cookers' drop areas. Starting a walk
 * clears both arrival flags and remembers the station it leads to; arriving only raises the
 * matching flag. From then on atStation passes the worker's collider to that station every frame.
 * A missing pile or cooker is reported and still sent to walkTo as a null point, so the loop waits
 * and goes on instead of stopping.
 */
#include "game/staff/WaiterAI_Cooker_Serving.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/level/Level_Base.h"
#include "game/production/DropArea_Boxes.h"
#include "game/production/ProductionArea_Boxes.h"
#include "game/progression/UnlockedParameters_Cooker.h"

// The Parts log these trace lines at error level; here they stay at debug level, with the other
// trace lines of the carrying loop, so that error level keeps meaning something went wrong.

ProductionArea_Boxes* WaiterAI_Cooker_Serving::levelPile() {
    Level_Base* level = Level_Base::Instance();
    return level ? level->productionArea_Boxes.get() : nullptr;
}

void WaiterAI_Cooker_Serving::Start() {
    Staff_Base::Start();
    productionArea_PickUpSpot = levelPile();
}

void WaiterAI_Cooker_Serving::setTargetToBoxesArea_PickUp_Pos() {
    // Both flags are cleared so that at most one is up after the next arrival; atStation tests the
    // pick-up flag first.
    IsAtPckUpSpot = false;
    IsAtDropSpot = false;
    dropArea_Boxes_DropSpot = nullptr;
    bh::Log::debug("setTargetToBoxesArea_PickUp_Pos_1");
    ProductionArea_Boxes* pile = levelPile();
    productionArea_PickUpSpot = pile;
    if (!pile) reportOnce(&object(), "the level has no box pile (Level_Base.productionArea_Boxes)");
    bh::Log::debug("setTargetToBoxesArea_PickUp_Pos_A");
    walkTo(pile ? pile->WaiterPickUp_Position.get() : nullptr, Errand::PickUp,
           pile ? &pile->object() : nullptr, "ProductionArea_Boxes.WaiterPickUp_Position");
}

// Nothing is delayed here: the walk to the next drop area starts within this call. The index moves
// first, so with 3 entries and index 0 the worker goes to entry 1. If that one is locked it visits
// entry 0, but the index stays 1 and the next call tries entry 2.
void WaiterAI_Cooker_Serving::TakeSomeDelay_and_MoneToNextCooker() {
    bh::Log::debug("TakeSomeDelay_and_MoneToNextCooker");
    IsAtPckUpSpot = false;
    IsAtDropSpot = false;
    productionArea_PickUpSpot = nullptr;
    dropArea_Boxes_DropSpot = nullptr;
    bh::Log::debug("DOIncreament_AA");
    bh::Log::debug("DOIncreament");
    DOIncreamentForNextTarget();
    setNewTargetForNewCooker();
}

void WaiterAI_Cooker_Serving::setNewTargetForNewCooker() {
    bh::Log::debug("setNewTargetForNewCooker");
    UnlockedParameters_Cooker* entry = cookerToVisit(current_UnlockCooker);
    bh::Log::debug("setNewTargetForNewCooker_AA");
    if (!entry)
        reportOnce(&object(), "the level lists no cooker entries (Level_Base.UnlockedParameters)");
    // Taken from the same entry as the standing point below, so that the worker unloads at the
    // cooker it walks to, also when entry 0 stands in for a locked one.
    dropArea_Boxes_DropSpot = entry ? entry->dropArea_Boxes : nullptr;
    walkTo(entry ? entry->WaiterStaning_Pos_For_Boxes.get() : nullptr, Errand::Drop,
           entry ? &entry->object() : nullptr,
           "UnlockedParameters_Cooker.WaiterStaning_Pos_For_Boxes");
    bh::Log::debug("setNewTargetForNewCooker_BB");
}

void WaiterAI_Cooker_Serving::SetTargetOf_Boxes_Position() {
    TakeSomeDelay_and_MoneToNextCooker();
}

void WaiterAI_Cooker_Serving::ReachedPickUpTarget(bh::Object*) {
    IsAtPckUpSpot = true;
}

void WaiterAI_Cooker_Serving::ReachedDropTarget(bh::Object*) {
    bh::Log::debug("ReachedDropTarget_A");
    IsAtDropSpot = true;
}

void WaiterAI_Cooker_Serving::arrived(Errand errand) {
    if (errand == Errand::PickUp) ReachedPickUpTarget(&object());
    if (errand == Errand::Drop) ReachedDropTarget(&object());
}

void WaiterAI_Cooker_Serving::atStation() {
    bh::Collider* c = collider();
    // The stations are told who is there by this collider, so without one there is nothing to do.
    if (!c) return;
    if (IsAtPckUpSpot && productionArea_PickUpSpot) {
        bh::Log::debug("IsAtPckUpSpot_A");
        productionArea_PickUpSpot->WorkerInteraction(*c);
    } else if (IsAtDropSpot && dropArea_Boxes_DropSpot) {
        bh::Log::debug("IsAtPckUpSpot_B");
        dropArea_Boxes_DropSpot->Worker_Interaction(*c);
    }
}

BH_REGISTER_COMPONENT_BASE(WaiterAI_Cooker_Serving, Staff_Base) {
    using W = WaiterAI_Cooker_Serving;
    type.field("productionArea_PickUpSpot", &W::productionArea_PickUpSpot);
    type.field("dropArea_Boxes_DropSpot", &W::dropArea_Boxes_DropSpot);
}
