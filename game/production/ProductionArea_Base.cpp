/*
 * Keeps three things in step as items come and go: the shown slots, CurrentActive_Products and the
 * current upgrade step. An arrival runs from Activate_Prod_In_Production_Area through landWhenDone
 * and MovedNewObjToPos to the virtual Active, which fills a slot only once the flight has ended. A
 * departure runs from one of the three interactions through handTo to Deactivate, and the
 * carrier's callback reopens that channel's gate. Both paths finish by syncing the step,
 * refreshing the text and saving. ActivateProducts_FetchedByDatabase sets the starting count and
 * marks the area as restored.
 */
#include "game/production/ProductionArea_Base.h"

#include <algorithm>
#include <string>

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/All_Raw_Material_Info.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/level/LevelDataHolder_ForDatabase.h"
#include "game/player/CarrierErrands.h"
#include "game/progression/Area_Upgrade_System.h"
#include "game/progression/ProductionArea_Upgrade_Parameters.h"
#include "game/progression/UnlockedParameters_Base.h"

namespace {
bool debugOn() {
    return bh::Log::level() <= bh::LogLevel::Debug;
}
/// Captures an item's rest scale the first time it is needed: an object shown before its first
/// frame has not captured it yet, and a later capture could catch it mid-punch.
void punch(bh::Object& o) {
    if (Item* item = o.getComponent<Item>()) {
        if (item->iniscale == bh::Vec3{}) item->iniscale = o.localScale;
        item->PUSHSCALE();
    }
}
}  // namespace

bool ProductionArea_Base::savedStateRestored() const {
    // Nothing restores an area without unlock parameters: it stands as the level gives it.
    return restored_ || !unlockedParameters;
}

void ProductionArea_Base::OnTriggerEnter(bh::Collider&) {
    // Anyone entering releases a player channel left closed by an item that never landed.
    t_For_Prod_in_Player = 0;
    SendNext_Player = true;
}

void ProductionArea_Base::TriggerStayStep(bh::Collider& other) {
    if (other.compareTag("Player")) PlayerInteraction(other);
}

Upgrade_Order* ProductionArea_Base::order() const {
    ProductionArea_Upgrade_Parameters* p = productionArea_Upgrades.get();
    return p ? &p->current_upgrade_Orders : nullptr;
}

// Without a ladder the capacity is 0, so IsActiveProductsAtMax is true even for an empty row, and
// a restore hides every slot.
int ProductionArea_Base::capacity() const {
    Upgrade_Order* o = order();
    return o ? o->Max_Capacity_of_Products : 0;
}

bool ProductionArea_Base::IsActiveProductsAtMax() const {
    return CurrentActive_Products >= capacity();
}

RawMaterial ProductionArea_Base::productKind() const {
    if (bh::Object* o = ProductPrefeb.object.get())
        if (Item* item = o->getComponent<Item>()) return item->rawMaterial;
    return rawMaterial;
}

// Callers rely on null for a bad index: an empty row asks for slot -1 as its top, and a full one
// asks for the slot past the end.
bh::Object* ProductionArea_Base::slot(int index) const {
    if (index < 0 || index >= static_cast<int>(Product.size())) return nullptr;
    return Product[static_cast<size_t>(index)].get();
}

void ProductionArea_Base::saveUpgrades() {
    if (LevelDataHolder_ForDatabase* h = LevelDataHolder_ForDatabase::Instance())
        h->Save_UgradePrems();
}

void ProductionArea_Base::refreshCapacityText() {
    if (ProductionArea_Upgrade_Parameters* p = productionArea_Upgrades.get())
        if (Area_Upgrade_System* pad = p->area_Upgrade_System.get())
            pad->Update_Curr_ProductCapacity_Text();
}

ProductReciever_Base* ProductionArea_Base::carrierOf(bh::Collider& other) {
    return other.object().getComponentInParent<ProductReciever_Base>();
}

void ProductionArea_Base::ActivateProducts_FetchedByDatabase() {
    // A saved count is only as good as the file it came from.
    int limit = std::min(capacity(), static_cast<int>(Product.size()));
    // With 7 saved, a capacity of 6 and 4 slots, the limit is 4 and 4 slots are shown. The inner
    // max matters because std::clamp needs its upper bound to be no lower than its lower one.
    CurrentActive_Products = std::clamp(CurrentActive_Products, 0, std::max(0, limit));
    if (debugOn())
        bh::Log::debug("CurrentActive_Products=" + std::to_string(CurrentActive_Products));
    for (int i = 0; i < static_cast<int>(Product.size()); ++i)
        if (bh::Object* s = slot(i)) s->setActive(i < CurrentActive_Products);
    syncOrder();
    restored_ = true;
}

// Only the number of slots is checked here, not the capacity. With no slot left the count stays as
// it was, which is how Active notices the failure.
void ProductionArea_Base::Activate() {
    bh::Object* s = slot(CurrentActive_Products);
    if (!s) {
        bh::Log::error("level data: " + world().pathOf(object()) + ": slot " +
                       std::to_string(CurrentActive_Products) + " of " +
                       std::to_string(Product.size()) + " does not exist");
        return;
    }
    s->setActive(true);
    punch(*s);
    ++CurrentActive_Products;
}

void ProductionArea_Base::Active() {
    int before = CurrentActive_Products;
    Activate();
    if (CurrentActive_Products == before) return;
    syncOrder();
    refreshCapacityText();
    saveUpgrades();
    IsProductReceived = true;
}

void ProductionArea_Base::syncOrder() {
    if (Upgrade_Order* o = order()) {
        o->CurrentActive_Products = CurrentActive_Products;
        // With a capacity of 6 and 4 shown, 2 places are free. If the capacity drops to 3 the
        // result is 0 rather than -1.
        o->Current_Capacity_of_Products =
            std::max(0, o->Max_Capacity_of_Products - CurrentActive_Products);
    }
}

void ProductionArea_Base::Deactivate() {
    if (CurrentActive_Products <= 0) return;
    if (bh::Object* s = slot(CurrentActive_Products - 1)) {
        // Ends a running punch on its rest scale, so the next fill starts from it.
        bh::tween::killAll(*s, true);
        s->setActive(false);
    }
    --CurrentActive_Products;
    ++CurrentPickedByPlayer;
    syncOrder();
    IsProductReceived = true;
    refreshCapacityText();
    saveUpgrades();
}

// The gate is a pointer to member, so one method serves all three channels. The caller must have
// closed it already; it reopens in the callback on success, and the caller reopens it on false.
bool ProductionArea_Base::handTo(ProductReciever_Base& carrier, bool ProductionArea_Base::*gate) {
    if (CurrentActive_Products <= 0 || !carrier.canReceive()) return false;
    Deactivate();
    bh::Ref<ProductionArea_Base> self = this;
    if (carrier.AddProtuctInPlayer(*this, [self, gate] {
            if (ProductionArea_Base* a = self.get()) a->*gate = true;
        }))
        return true;
    // The carrier could not make the item after all (no pool for the kind): put it back.
    --CurrentPickedByPlayer;
    // Deactivate has already saved the lower count, so the undo has to sync, refresh and save
    // again. Activate does not touch the pickup count, hence the separate decrement above.
    Activate();
    syncOrder();
    refreshCapacityText();
    saveUpgrades();
    return false;
}

void ProductionArea_Base::PlayerInteraction(bh::Collider& other) {
    if (!SendNext_Player) return;
    bh::Log::debug("Player For Boxes_A");
    // Closed before the hand-over so that the carrier's callback, whenever it runs, has the last
    // word on the gate.
    SendNext_Player = false;
    ProductReciever_Base* carrier = carrierOf(other);
    if (carrier && handTo(*carrier, &ProductionArea_Base::SendNext_Player)) {
        bh::Log::debug("Player For Boxes_B");
        return;
    }
    bh::Log::debug("Player For Boxes_E");
    SendNext_Player = true;
}

void ProductionArea_Base::WaiterInteraction(bh::Collider& other) {
    ProductReciever_Base* carrier = carrierOf(other);
    CarrierErrands* errands = CarrierErrands::of(other.object());
    // An empty row sends an unloaded waiter to another cooker and a loaded one to the table. Since
    // this comes before the gate test, the waiter gets its order even while an item is in flight.
    if (CurrentActive_Products < 1) {
        bh::Log::debug("DOIncreament_B");
        if (errands) {
            if (!carrier || carrier->curently_Product_In_Player <= 0)
                errands->TakeSomeDelay_and_MoneToNextCooker();
            else
                errands->SetTargetOfTable();
        }
        SendNext_Waiter = true;
        return;
    }
    if (!SendNext_Waiter) return;
    SendNext_Waiter = false;
    if (carrier && handTo(*carrier, &ProductionArea_Base::SendNext_Waiter)) return;
    SendNext_Waiter = true;
    // The row has items here, so the hand-over failed because the waiter has no carrier or could
    // not take one more: it goes to the table.
    if (errands) errands->SetTargetOfTable();
}

void ProductionArea_Base::WorkerInteraction(bh::Collider& other) {
    ProductReciever_Base* carrier = carrierOf(other);
    CarrierErrands* errands = CarrierErrands::of(other.object());
    // Unlike a waiter, a worker leaves an empty row for the next cooker whatever it carries.
    if (CurrentActive_Products < 1) {
        bh::Log::debug("IsProductAvailable_A");
        if (errands) errands->TakeSomeDelay_and_MoneToNextCooker();
        SendNext_Worker = true;
        return;
    }
    if (!SendNext_Worker) return;
    SendNext_Worker = false;
    if (carrier && handTo(*carrier, &ProductionArea_Base::SendNext_Worker)) return;
    SendNext_Worker = true;
    // A worker with room left gets no new order, so it stays and tries again on the next call.
    if (errands && (!carrier || carrier->IsCapacityAtMax()))
        errands->TakeSomeDelay_and_MoneToNextCooker();
}

void ProductionArea_Base::MovedNewObjToPos(bh::Object& obj) {
    // The item's own kind decides which pool it returns to; the area's kind is only the fallback
    // for an object without an Item.
    RawMaterial kind = rawMaterial;
    if (Item* item = obj.getComponent<Item>()) kind = item->rawMaterial;
    if (PoolingManager* pools = PoolingManager::Instance()) pools->Destroy(kind, obj);
    Active();
}

void ProductionArea_Base::flyOntoSlot(bh::Object& obj, float seconds, CarryCallback done) {
    // The target is chosen at launch, but landing fills whatever slot is next by then. With 3
    // shown the item flies to slot 3; if one is taken meanwhile, slot 2 is the one that fills.
    // With no free slot it flies to the area itself.
    bh::Object* target = slot(CurrentActive_Products);
    bh::Vec3 to = target ? target->position() : object().position();
    bh::TweenHandle flight = bh::tween::move(obj, to, seconds);
    landWhenDone(flight, obj, std::move(done));
}

void ProductionArea_Base::landWhenDone(bh::TweenHandle& flight, bh::Object& obj,
                                       CarryCallback done) {
    ++arriving_;
    bh::Ref<ProductionArea_Base> self = this;
    bh::Ref<bh::Object> flying = &obj;
    // The order matters: the item stops counting as arriving, the slot fills, and only then does
    // done run, so done sees the new count. It also runs when the area is gone, so the sender
    // still hears that the flight ended.
    flight.onComplete([self, flying, done = std::move(done)]() mutable {
        ProductionArea_Base* a = self.get();
        if (a) --a->arriving_;
        if (a && flying) a->MovedNewObjToPos(*flying);
        if (done) done();
    });
}

void ProductionArea_Base::Activate_Prod_In_Production_Area(bh::Object& point_C) {
    // Both overloads are virtual, so a derived area's two-argument version is reached from here
    // too.
    Activate_Prod_In_Production_Area(point_C, nullptr);
}

void ProductionArea_Base::Activate_Prod_In_Production_Area(bh::Object& PickLocation,
                                                           CarryCallback CompleteAction) {
    ReferenceManager* refs = ReferenceManager::Instance();
    PoolingManager* pools = PoolingManager::Instance();
    bh::Object* obj = pools ? pools->Instantiate(rawMaterial, PickLocation) : nullptr;
    if (!obj) {
        if (CompleteAction) CompleteAction();
        return;
    }
    float h = BurgerMoveCurve.evaluate(0.5f);
    float seconds = refs ? refs->CookedProductMovementSpeed : 0.3f;
    if (debugOn())
        bh::Log::debug("CurrentActive_Products=" + std::to_string(CurrentActive_Products));
    bh::Object* target = slot(CurrentActive_Products);
    // Flight ends above the slot by the curve's middle value: at 0.5 the item stops half a unit
    // over it, and the slot is shown when the punch completes.
    bh::Vec3 to = (target ? target->position() : object().position()) + bh::Vec3{0, h, 0};
    bh::tween::move(*obj, to, seconds).ease(bh::Ease::InOutExpo);
    // The landing follows the punch, which runs speed-based at the same value.
    bh::TweenHandle landing = bh::tween::punchScale(*obj, bh::Vec3::one(), seconds, 1, 1);
    landing.speedBased();
    landWhenDone(landing, *obj, std::move(CompleteAction));
}

void ProductionArea_Base::PressAllProducts() {
    // Hidden slots are punched as well, since the count is not consulted.
    for (const bh::Ref<bh::Object>& s : Product)
        if (bh::Object* o = s.get()) bh::tween::punchScale(*o, bh::Vec3::one(), 0.5f, 10, 1);
}

void ProductionArea_Base::initilaze() {
    CurrentPickedByPlayer = 0;
    // If the catalogue has no entry for the kind, the template set in the level stays.
    if (All_Raw_Material_Info* cat = All_Raw_Material_Info::instance())
        if (const RawMaterial_info* info = cat->get_ProductInfo(rawMaterial))
            ProductPrefeb = info->materialPrefeb;
}

void ProductionArea_Base::Initialize() {
    if (UnlockedParameters_Base* u = unlockedParameters.get()) u->AreaStatus = Status::Locked;
}

void ProductionArea_Base::AddItemToList_ForEditor() {
    std::vector<Item*> items;
    // The order in which children are walked becomes the fill order. The search starts below the
    // area, so an Item on the area itself never becomes a slot.
    for (bh::Object* child : object().children()) child->getComponentsInChildren(items, true);
    Product.clear();
    for (Item* it : items) Product.push_back(&it->object());
}

// restored_ and arriving_ are left out: they describe the running session and start at false and
// 0.
BH_REGISTER_COMPONENT(ProductionArea_Base) {
    using A = ProductionArea_Base;
    type.field("rawMaterial", &A::rawMaterial);
    type.field("unlockedParameters", &A::unlockedParameters);
    type.field("productionArea_Upgrades", &A::productionArea_Upgrades);
    type.field("ProductPrefeb", &A::ProductPrefeb);
    type.field("MachinePoint", &A::MachinePoint);
    type.field("IsProductReceived", &A::IsProductReceived);
    type.field("t_For_Prod_in_Player", &A::t_For_Prod_in_Player);
    type.field("t_For_Prod_in_Player_Adjustment_Val", &A::t_For_Prod_in_Player_Adjustment_Val);
    type.field("t_For_Production", &A::t_For_Production);
    type.field("Product", &A::Product);
    type.field("CurrentActive_Products", &A::CurrentActive_Products);
    type.field("CurrentPickedByPlayer", &A::CurrentPickedByPlayer);
    type.field("BurgerMoveCurve", &A::BurgerMoveCurve);
    type.field("maxHeight", &A::maxHeight);
    type.field("SendNext_Player", &A::SendNext_Player);
    type.field("SendNext_Waiter", &A::SendNext_Waiter);
    type.field("SendNext_Worker", &A::SendNext_Worker);
}

void ProductionArea_Base::activeCountingFreePlaces() {
    // The qualified name bypasses virtual dispatch. A plain Active() would call the override that
    // called this method, and recurse without end.
    ProductionArea_Base::Active();
}
