/*
 * Takes products off a carrier's stack one at a time and tosses them into the bin. The player's
 * trigger timer and the waiter call each pick the carrier's top landed item and hand it to
 * throwItem, which removes it from the stack and starts a jump. When the jump completes,
 * DeactivateObj updates the counters and gives the product to the pools. Player throws are paced
 * by the timer alone and may overlap, while a waiter throw shuts SendNext_Waiter until its product
 * lands.
 */
#include "game/economy/GarbageSystem.h"

#include "engine/core/World.h"
#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/player/ProductReciever_Base.h"
#include "game/ui/Items_In_Player_UI_Manager.h"
#include "game/ui/Vibration_Manager.h"

void GarbageSystem::Start() {
    if (ReferenceManager* r = ReferenceManager::Instance()) r->garbageSystem = this;
}

void GarbageSystem::OnTriggerStay(bh::Collider& other) {
    if (!other.compareTag("Player")) return;
    ReferenceManager* r = ReferenceManager::Instance();
    ProductReciever_Base* carrier = r ? r->item_Reciever.get() : nullptr;
    if (!carrier) return;
    // Runs down even while the player carries nothing, so it can go well below zero and the next
    // product picked up in the bin is thrown without a wait.
    t_For_Prod_in_Player -= world().time().deltaTime;
    bh::Log::debug("In Garbage trigger_A");
    if (t_For_Prod_in_Player > 0 || carrier->curently_Product_In_Player <= 0) return;
    bh::Log::debug("In Garbage trigger_B");
    // Set, not added to, so any overshoot is dropped: from 0.05 with a deltaTime of 0.02 it reads
    // 0.03, 0.01, -0.01 and throws on the third step, 0.06 s apart.
    t_For_Prod_in_Player = t_For_Prod_in_Player_Adjustment_Val;
    RemoveItems_FromPlayer(*carrier);
}

void GarbageSystem::RemoveItems_FromPlayer(ProductReciever_Base& carrier) {
    if (carrier.curently_Product_In_Player <= 0 || carrier.AllProductsAvalible.empty()) return;
    Item* top = carrier.topLandedItem();
    if (!top) return;
    if (Vibration_Manager* v = Vibration_Manager::Instance()) v->Rigid_Vib_DeliverProduct();
    const RawMaterial kind = top->rawMaterial;
    throwItem(carrier, *top, false);
    // The panel counts one of that kind down: it shows what is really left in the stack.
    if (Items_In_Player_UI_Manager* panel = Items_In_Player_UI_Manager::Instance())
        panel->Update_PlayerUI_Info(kind, false);
}

void GarbageSystem::RemoveItems_From_Waiter(ProductReciever_Base& carrier) {
    bh::Log::debug("RemoveItems_From_Waiter_A");
    if (carrier.curently_Product_In_Player <= 0 || carrier.AllProductsAvalible.empty()) return;
    bh::Log::debug("RemoveItems_From_Waiter_AA");
    if (!SendNext_Waiter) return;
    Item* top = carrier.topLandedItem();
    if (!top) return;
    bh::Log::debug("RemoveItems_From_Waiter_AAA");
    // The flag belongs to the bin, not to a waiter, so one product in the air holds back every
    // waiter here until DeactivateObj sets it again.
    SendNext_Waiter = false;
    throwItem(carrier, *top, true);
}

void GarbageSystem::throwItem(ProductReciever_Base& carrier, Item& top, bool waiter) {
    bh::Object& obj = top.object();
    // The product leaves the stack as it is thrown (count and list together), so the carrier
    // may walk off or pick up more while it is in the air and the next throw takes the next
    // product, never this one again.
    carrier.decreaseCounter();
    carrier.RemoveAllProductInPlayer_GarbageSystem(obj);
    bh::Object* into = GarbageDestination.get();
    if (!into) into = &object();
    // Parented before the jump, because the jump ends at local zero, which is then the
    // destination's origin.
    obj.setParent(into, true);
    ++inTheAir_;
    // The landing comes a second later, when the bin or the product may be gone, so the callback
    // holds handles and looks both up again.
    bh::Ref<GarbageSystem> self = this;
    bh::Ref<bh::Object> thrown = &obj;
    bh::tween::localJump(obj, bh::Vec3{}, kJumpPower, 1, kThrowSeconds)
        .onComplete([self, thrown, waiter] {
            GarbageSystem* g = self.get();
            bh::Object* o = thrown.get();
            if (g && o) g->DeactivateObj(nullptr, *o, waiter);
        });
}

void GarbageSystem::DeactivateObj(ProductReciever_Base* carrier, bh::Object& obj, bool waiter) {
    // throwItem's callback passes null, as the product left its carrier's list when it was thrown.
    if (carrier) carrier->RemoveAllProductInPlayer_GarbageSystem(obj);
    --inTheAir_;
    ++thrown_;
    RawMaterial kind = RawMaterial::None;
    if (Item* item = obj.getComponent<Item>()) kind = item->rawMaterial;
    if (PoolingManager* pools = PoolingManager::Instance()) pools->Destroy(kind, obj);
    if (waiter) SendNext_Waiter = true;
}

BH_REGISTER_COMPONENT(GarbageSystem) {
    using G = GarbageSystem;
    type.field("t_For_Prod_in_Player", &G::t_For_Prod_in_Player);
    type.field("t_For_Prod_in_Player_Adjustment_Val", &G::t_For_Prod_in_Player_Adjustment_Val);
    type.field("GarbageDestination", &G::GarbageDestination);
    type.field("IsPlayerTotalyEmpty", &G::IsPlayerTotalyEmpty);
    type.field("StandingPosFor_Waiter", &G::StandingPosFor_Waiter);
    type.field("SendNext_Waiter", &G::SendNext_Waiter);
}
