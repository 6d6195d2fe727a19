/*
 * Runs two flows that meet in the row count CurrentActive_Products. Carriers add to it: an
 * interaction closes SendNext, unloadFrom takes a box off the carrier, and the landing of a pooled
 * copy fills a slot and reopens the gate. Update takes from it: it sets isprocessing, sends a copy
 * of the top box to point A and then B, and hands it to the tray. The flows have separate flags,
 * so a box can land while another cooks. Tween callbacks hold Refs and test them, since their
 * objects may be gone by then.
 */
#include "game/production/DropArea_Boxes.h"

#include <algorithm>

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/level/Tutorial_Manager.h"
#include "game/player/CarrierErrands.h"
#include "game/production/ProductionArea_Bricks.h"
#include "game/progression/Upgrade_Order.h"

namespace {
float flightSeconds() {
    // The value is used as a duration, so a larger movementSpeed means a slower flight.
    ReferenceManager* r = ReferenceManager::Instance();
    return r ? r->movementSpeed : 0.25f;
}
}  // namespace

// Replaces the base step, where the player takes items: here the player gives them. Other
// colliders are ignored.
void DropArea_Boxes::TriggerStayStep(bh::Collider& other) {
    if (other.compareTag("Player")) Player_Interaction(other);
}

bool DropArea_Boxes::unloadFrom(ProductReciever_Base& carrier) {
    bh::Object* box = carrier.getAppListItem(RawMaterial::Box);
    Upgrade_Order* o = order();
    if (!box || !carrier.IsProdAvailable(RawMaterial::Box) || !o ||
        o->Current_Capacity_of_Products <= 0 || IsActiveProductsAtMax())
        return false;
    bh::Log::debug("Player in  Trigger_B");
    carrier.decreaseCounter();
    carrier.RemoveProductFromList(RawMaterial::Box, *box);
    box->setActive(false);
    bh::Ref<DropArea_Boxes> self = this;
    bh::Ref<ProductReciever_Base> from = &carrier;
    bh::Ref<bh::Object> carried = box;
    // The hidden box marks where the flying copy starts and goes back to its pool only on landing.
    // The slot is filled before this callback runs, so when SendNext reopens the free places
    // already include this box. Each Ref is tested separately, so a vanished carrier does not keep
    // the gate shut.
    Activate_Prod_In_Production_Area(*box, [self, from, carried] {
        if (ProductReciever_Base* c = from.get()) c->ReqReArangeStack();
        if (bh::Object* b = carried.get())
            if (PoolingManager* pools = PoolingManager::Instance())
                pools->Destroy(RawMaterial::Box, *b);
        if (DropArea_Boxes* d = self.get()) d->SendNext = true;
    });
    return true;
}

void DropArea_Boxes::Player_Interaction(bh::Collider& other) {
    if (!SendNext) return;
    // The gate must close before unloadFrom: when no pooled copy can be made the callback runs
    // inside that call, and closing afterwards would undo its reopening.
    SendNext = false;
    bh::Log::debug("Player in  Trigger_A");
    ProductReciever_Base* carrier = carrierOf(other);
    if (carrier && unloadFrom(*carrier)) return;
    SendNext = true;
}

void DropArea_Boxes::Worker_Interaction(bh::Collider& other) {
    bh::Log::debug("Worker_Interaction_A1");
    ProductReciever_Base* carrier = carrierOf(other);
    CarrierErrands* errands = CarrierErrands::of(other.object());
    // Orders are given before the gate is tested, so a worker whose last box is still flying is
    // sent for more at once. Being empty outranks a full row, and a missing carrier counts as
    // empty, so carrier is not null further down.
    bool empty = !carrier || carrier->curently_Product_In_Player <= 0;
    if (empty || IsActiveProductsAtMax()) {
        bh::Log::debug("Worker_Interaction_A2");
        if (empty) {
            bh::Log::debug("Worker_Interaction_A4");
            if (errands) errands->setTargetToBoxesArea_PickUp_Pos();
        } else {
            bh::Log::debug("Worker_Interaction_A3");
            if (errands) errands->TakeSomeDelay_and_MoneToNextCooker();
        }
        return;
    }
    if (!SendNext) return;
    SendNext = false;
    if (unloadFrom(*carrier)) return;
    SendNext = true;
}

void DropArea_Boxes::Activate_Prod_In_Production_Area(bh::Object& PickLocation,
                                                      CarryCallback onFilled) {
    if (bh::PlayerPrefs::GetInt("DeliverBoxToCooker_Pref") == 0)
        if (Tutorial_Manager* t = Tutorial_Manager::Instance()) t->Boxes_Delivered_To_Cooker();
    PoolingManager* pools = PoolingManager::Instance();
    bh::Object* box = pools ? pools->Instantiate(RawMaterial::Box, PickLocation) : nullptr;
    if (!box) {
        // The callback runs even without a copy, or the caller's gate would stay closed.
        if (onFilled) onFilled();
        return;
    }
    float seconds = flightSeconds();
    flyOntoSlot(*box, seconds, std::move(onFilled));
    bh::tween::localRotate(*box, bh::Vec3{0, 0, 0}, 2 * seconds);
}

void DropArea_Boxes::Active() {
    activeCountingFreePlaces();
}

void DropArea_Boxes::Update() {
    if (isprocessing) return;
    bh::Log::debug("MoveNewBoxToMachine_A");
    ProductionArea_Bricks* tray = productionArea_Bricks.get();
    if (!tray || !tray->IsProductReceived || CurrentActive_Products <= 0 ||
        tray->IsProductionCapacityAtMax())
        return;
    bh::Log::debug("MoveNewBoxToMachine_B");
    bh::Log::debug("MoveNewBoxToMachine_C");
    // Set before the call because the call clears it on failure, which lets the next frame try
    // again.
    isprocessing = true;
    InstantiateBoxAndMove_ItsPos_to_A();
}

void DropArea_Boxes::InstantiateBoxAndMove_ItsPos_to_A() {
    ProductionArea_Bricks* tray = productionArea_Bricks.get();
    PoolingManager* pools = PoolingManager::Instance();
    bh::Object* top = slot(CurrentActive_Products - 1);
    bh::Object* a = Point_A.get();
    bh::Object* box = pools ? pools->Instantiate(RawMaterial::Box, top ? *top : object()) : nullptr;
    // Nothing has left the row yet, so giving up here only has to return the copy and free the
    // line.
    if (!tray || !a || !box) {
        if (box) pools->Destroy(RawMaterial::Box, *box);
        isprocessing = false;
        return;
    }
    // Holds Update back until the tray sets this again, which its base class does when a product
    // lands or is taken.
    tray->IsProductReceived = false;
    ReferenceManager* refs = ReferenceManager::Instance();
    float cook = refs ? refs->FoodCookingTime : 0.6f;
    bh::Ref<DropArea_Boxes> self = this;
    bh::Ref<bh::Object> moving = box;
    // The jump to A and the slide to B each last FoodCookingTime, so the 0.6 fallback gives 1.2
    // seconds from row to B.
    bh::tween::jump(*box, a->position(), 2.0f, 1, cook)
        .ease(bh::Ease::Linear)
        .onComplete([self, moving] {
            if (self && moving) self->Move_A_to_B(*moving);
        });
    bh::tween::rotate(*box, bh::Vec3{0, 0, 0}, 2 * flightSeconds());
    if (Item* item = box->getComponent<Item>()) {
        if (item->iniscale == bh::Vec3{}) item->iniscale = box->localScale;
        item->PUSHSCALE();
    }
    // The box has left the row: the row count and its saved step drop now.
    if (top) {
        bh::tween::killAll(*top, true);
        top->setActive(false);
    }
    // Counted down by hand because Deactivate would also add to CurrentPickedByPlayer, and no
    // carrier took this box.
    --CurrentActive_Products;
    syncOrder();
    refreshCapacityText();
    saveUpgrades();
}

void DropArea_Boxes::Move_A_to_B(bh::Object& obj) {
    bh::Object* b = Point_B.get();
    ProductionArea_Bricks* tray = productionArea_Bricks.get();
    if (!b || !tray) {
        if (PoolingManager* pools = PoolingManager::Instance())
            pools->Destroy(RawMaterial::Box, obj);
        isprocessing = false;
        return;
    }
    ReferenceManager* refs = ReferenceManager::Instance();
    bh::Ref<ProductionArea_Bricks> toTray = tray;
    bh::Ref<bh::Object> moving = &obj;
    bh::Ref<bh::Object> pointB = b;
    // isprocessing stays true through the hand-off, which keeps Update from starting a second box.
    bh::tween::move(obj, b->position(), refs ? refs->FoodCookingTime : 0.6f)
        .ease(bh::Ease::Linear)
        .onComplete([toTray, moving, pointB] {
            if (toTray && moving && pointB) toTray->MoveBurgerFrom_B_to_C(*moving, *pointB);
        });
}

BH_REGISTER_COMPONENT_BASE(DropArea_Boxes, ProductionArea_Base) {
    type.field("productionArea_Bricks", &DropArea_Boxes::productionArea_Bricks);
    type.field("Point_A", &DropArea_Boxes::Point_A);
    type.field("Point_B", &DropArea_Boxes::Point_B);
    type.field("SendNext", &DropArea_Boxes::SendNext);
    type.field("isprocessing", &DropArea_Boxes::isprocessing);
}
