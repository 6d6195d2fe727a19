#include "game/economy/GarbageSystem.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/player/ProductReciever_Base.h"

void GarbageSystem::Start() {
    if (ReferenceManager* r = ReferenceManager::Instance()) r->garbageSystem = this;
}

void GarbageSystem::RemoveItems_From_Waiter(ProductReciever_Base& carrier) {
    bh::Log::debug("RemoveItems_From_Waiter_A");
    if (carrier.curently_Product_In_Player <= 0 || carrier.AllProductsAvalible.empty()) return;
    bh::Log::debug("RemoveItems_From_Waiter_AA");
    if (!SendNext_Waiter) return;
    Item* top = carrier.topLandedItem();
    if (!top) return;
    bh::Log::debug("RemoveItems_From_Waiter_AAA");
    SendNext_Waiter = false;
    bh::Object& obj = top->object();
    // The product leaves the stack as it is thrown (count and list together), so the waiter
    // may walk off while it is in the air and nothing can hand it over a second time.
    carrier.decreaseCounter();
    carrier.RemoveAllProductInPlayer_GarbageSystem(obj);
    bh::Object* into = GarbageDestination.get();
    if (!into) into = &object();
    obj.setParent(into, true);
    ++inTheAir_;
    bh::Ref<GarbageSystem> self = this;
    bh::Ref<bh::Object> thrown = &obj;
    bh::tween::localJump(obj, bh::Vec3{}, kJumpPower, 1, kThrowSeconds).onComplete([self, thrown] {
        GarbageSystem* g = self.get();
        bh::Object* o = thrown.get();
        if (g && o) g->DeactivateObj(nullptr, *o, true);
    });
}

void GarbageSystem::DeactivateObj(ProductReciever_Base* carrier, bh::Object& obj, bool waiter) {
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
