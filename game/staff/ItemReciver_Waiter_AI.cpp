#include "game/staff/ItemReciver_Waiter_AI.h"

#include <string>

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "game/core/Item.h"
#include "game/core/PoolingManager.h"
#include "game/core/ReferenceManager.h"
#include "game/production/ProductionArea_Base.h"

namespace {
float flightSeconds() {
    ReferenceManager* r = ReferenceManager::Instance();
    return r ? r->movementSpeed : 0.25f;
}
}  // namespace

void ItemReciver_Waiter_AI::setLabel(const char* text) {
    if (label_ == text) return;
    label_ = text;
    if (bh::Text3D* t = maxItemText.get()) t->text = label_;
}

void ItemReciver_Waiter_AI::StackUpdate() {
    if (curently_Product_In_Player == CurrentRecievingCapacity) {
        setLabel("MAX");
        if (bh::Text3D* t = maxItemText.get())
            t->object().localPosition =
                bh::Vec3{0, yPos * static_cast<float>(AllProductsAvalible.size()) * 1.1f, 0};
    } else {
        setLabel("");
    }
    ProductReciever_Base::StackUpdate();
}

bool ItemReciver_Waiter_AI::AddProtuctInPlayer(ProductionArea_Base& machine, CarryCallback action) {
    int n = curently_Product_In_Player;
    int length = static_cast<int>(AllProductsAvalible.size());
    bh::Vec3 target = n <= 0 ? bh::Vec3{} : slotPosition(length);
    if (length < n || n >= CurrentRecievingCapacity) return false;
    bh::Object* holder = ProductHolder_Parent.get();
    PoolingManager* pools = PoolingManager::Instance();
    if (!holder || !pools) return false;
    RawMaterial kind = machine.productKind();
    bh::Object* from = machine.slot(machine.CurrentActive_Products);
    bh::Object* obj = pools->Instantiate(kind, from ? *from : machine.object());
    if (!obj) return false;
    Item* item = obj->getComponent<Item>();
    if (!item) {
        pools->Destroy(kind, *obj);
        return false;
    }
    setLabel("");
    obj->setParent(holder, true);
    obj->setLocalEulerAngles(bh::Vec3{});
    AllProductsAvalible.push_back(item);
    GetNextPos();
    markInFlight(*item);

    float seconds = flightSeconds();
    bh::Ref<ItemReciver_Waiter_AI> self = this;
    bh::Ref<Item> flying = item;
    bh::tween::localMove(*obj, target, seconds)
        .onComplete([self, flying, done = std::move(action)]() mutable {
            ItemReciver_Waiter_AI* s = self.get();
            Item* it = flying.get();
            if (s && it) s->landed(*it);
            if (done) done();
        });
    bh::tween::localRotate(*obj, bh::Vec3{}, 2 * seconds);
    return true;
}

void ItemReciver_Waiter_AI::landed(Item& item) {
    markLanded(item);
    // An item below it left during the flight: it landed above its place.
    int index = indexOf(item);
    bh::Vec3 d = item.object().localPosition - slotPosition(index);
    if (index >= 0 && d.x * d.x + d.y * d.y + d.z * d.z > 1e-6f) startCloseUp();
    MovedNewObjToPos(nullptr, item);
}

void ItemReciver_Waiter_AI::AddProductInList(bh::Object& obj) {
    if (Item* item = obj.getComponent<Item>()) AllProductsAvalible.push_back(item);
}

void ItemReciver_Waiter_AI::RemoveProductFromList(RawMaterial rawMaterial,
                                                  bh::Object& objToRemove) {
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug(std::string("Received_rawMaterial=") + toString(rawMaterial));
    if (IsProdAvailable(rawMaterial)) eraseFromList(objToRemove);
}

void ItemReciver_Waiter_AI::RemoveRawItemFromList(RawMaterial, bh::Object&) {
    // A filtered copy loses the object; the stack itself keeps it.
}

void ItemReciver_Waiter_AI::ReqReArangeStack() {
    bh::Log::debug("ReqReArangeStack");
    startShake();
    startCloseUp();
}

BH_REGISTER_COMPONENT_BASE(ItemReciver_Waiter_AI, ProductReciever_Base) {
    using W = ItemReciver_Waiter_AI;
    type.field("yPos", &W::yPos);
    type.field("maxItemText", &W::maxItemText);
    type.field("coroutineStackScale", &W::coroutineStackScale);
    type.field("coroutineStackArange_Running", &W::coroutineStackArange_Running);
}
