/*
 * Moves a construction site from zone to zone and carries delivered items onto the house. The
 * start sequence waits, then publishes the manager, wires the zones and opens the front one.
 * Add_MatAt_ConstructionSite parents an item to a house piece and tweens it into place; the end of
 * that flight calls DestroyObj, which hands the item back. inFlight_ and placed_ follow this path,
 * so an item counts as placed only once it has landed.
 */
#include "game/construction/HouseConstructionManager.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/tween/Tween.h"
#include "game/construction/BuildingManager.h"
#include "game/construction/Building_Info.h"
#include "game/construction/Construction_RequiredMaterial.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"

void HouseConstructionManager::Start() {
    startSequence(startLater());
}

bh::Sequence HouseConstructionManager::startLater() {
    co_await bh::waitSeconds(kStartDelaySeconds);
    initialize_Defulatmat();
}

void HouseConstructionManager::initialize_Defulatmat() {
    if (ReferenceManager* r = ReferenceManager::Instance()) r->_HouseConstructionManager = this;
    // Every zone gets its wiring before the front one opens; empty handles in the list are
    // skipped.
    for (auto& z : construction_RequiredMaterials)
        if (Construction_RequiredMaterial* zone = z.get()) zone->SetMaterialsInfo(*this);
    if (!construction_RequiredMaterials.empty())
        if (Construction_RequiredMaterial* first = construction_RequiredMaterials.front().get())
            first->Activate();
    started_ = true;
}

void HouseConstructionManager::Update_NextReq_Mat() {
    // The last zone has no successor, so with three zones the index stops at 2. The size is cast
    // to int before the subtraction: an empty list gives -1 and returns here instead of wrapping
    // to a huge unsigned number.
    if (current_Const_Mat >= static_cast<int>(construction_RequiredMaterials.size()) - 1) return;
    // Fetched before the index moves on, because the old zone is closed only after the next one
    // has opened.
    Construction_RequiredMaterial* previous =
        construction_RequiredMaterials[static_cast<size_t>(current_Const_Mat)].get();
    ++current_Const_Mat;
    if (Construction_RequiredMaterial* next =
            construction_RequiredMaterials[static_cast<size_t>(current_Const_Mat)].get())
        next->Activate();
    if (previous) previous->Deactivate();
}

void HouseConstructionManager::Add_MatAt_ConstructionSite(
    bh::Object& Req_Mat_Item, Construction_RequiredMaterial& construction_RequiredMaterial,
    Building_Info& _building_Info) {
    building_Info = &_building_Info;
    bh::Object* piece = _building_Info.GetNextPos();
    // With no next piece the item flies to the origin of the building part itself, since the
    // tweens below run to local zero.
    Req_Mat_Item.setParent(piece ? piece : &_building_Info.object(), true);
    ++inFlight_;
    bh::tween::localMove(Req_Mat_Item, bh::Vec3{}, kPlaceSeconds);
    // The callback holds handles, not raw pointers, because the manager or the item may be gone
    // when the 0.3 s are over.
    bh::Ref<HouseConstructionManager> self = this;
    bh::Ref<bh::Object> item = &Req_Mat_Item;
    // Both tweens last kPlaceSeconds, but only this one has a callback, so DestroyObj runs once
    // per item.
    bh::tween::localRotate(Req_Mat_Item, bh::Vec3{}, kPlaceSeconds).onComplete([self, item] {
        HouseConstructionManager* m = self.get();
        bh::Object* o = item.get();
        if (m && o) m->DestroyObj(*o);
    });
    // Called at launch, not at landing.
    construction_RequiredMaterial.DecrementIn_Req_Quantity();
}

// Balances the ++inFlight_ made at launch, so it must run just once for each launched item.
void HouseConstructionManager::DestroyObj(bh::Object& obj) {
    --inFlight_;
    ++placed_;
    // The item goes back to its pool (a pooled brick destroyed would leave its pool short).
    RawMaterial kind = RawMaterial::None;
    // An object without an Item component is handed over under the kind None.
    if (Item* item = obj.getComponent<Item>()) kind = item->rawMaterial;
    if (PoolingManager* pools = PoolingManager::Instance())
        pools->Destroy(kind, obj);
    else
        world().destroy(obj);
}

BH_REGISTER_COMPONENT(HouseConstructionManager) {
    using H = HouseConstructionManager;
    type.field("RecievedMaterial", &H::RecievedMaterial);
    type.field("currently_recieved_mat", &H::currently_recieved_mat);
    type.field("t_For_Prod_in_Player", &H::t_For_Prod_in_Player);
    type.field("buildingManager", &H::buildingManager);
    type.field("building_Info", &H::building_Info);
    type.field("current_Const_Mat", &H::current_Const_Mat);
    type.field("construction_RequiredMaterials", &H::construction_RequiredMaterials);
    type.field("HouseCamTarget", &H::HouseCamTarget);
}
