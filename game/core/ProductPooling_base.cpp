#include "game/core/ProductPooling_base.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"

bh::Object* ProductPooling_base::GetNextItem() {
    bh::Object* o = Is_InFreePool();
    if (o) o->setActive(true);
    return o;
}

bh::Object* ProductPooling_base::GetNextItem(const bh::Object& InistantatedPos) {
    bh::Object* o = Is_InFreePool();
    if (!o) return nullptr;
    o->setPosition(InistantatedPos.position());
    o->setRotation(InistantatedPos.rotation());
    o->setActive(true);
    return o;
}

bool ProductPooling_base::isFree(const bh::Object& obj) const {
    return std::any_of(Free_Pool.begin(), Free_Pool.end(),
                       [&](const bh::Ref<bh::Object>& r) { return r.get() == &obj; });
}

void ProductPooling_base::AddToFreePool(bh::Object& ObjToUnpool) {
    if (isFree(ObjToUnpool)) {
        bh::Log::warning("pool " + world().pathOf(object()) + ": " + ObjToUnpool.name +
                         " was given back while already free; ignored");
        return;
    }
    // A returned object must not keep moving under its next user.
    bh::tween::killAll(ObjToUnpool);
    ObjToUnpool.setParent(PoolParent.get() ? PoolParent.get() : &object(), true);
    ObjToUnpool.setActive(false);
    Free_Pool.push_back(&ObjToUnpool);
}

bh::Object* ProductPooling_base::Is_InFreePool() {
    // Objects destroyed from outside (never by the game) leave dead handles; skip them.
    while (!Free_Pool.empty() && !Free_Pool.back()) Free_Pool.pop_back();
    if (Free_Pool.empty()) GenerateNewItem();
    while (!Free_Pool.empty() && !Free_Pool.back()) Free_Pool.pop_back();
    if (Free_Pool.empty()) return nullptr;
    bh::Object* o = Free_Pool.back().get();
    Free_Pool.pop_back();
    o->setParent(unParent.get(), true);
    return o;
}

bh::Object* ProductPooling_base::makeObject() {
    bh::Object* parent = PoolParent.get() ? PoolParent.get() : &object();
    return bh::instantiate(ItemToPool, parent);
}

void ProductPooling_base::GenerateNewItem() {
    // Made inside a construction scope and left inactive, so that the new object's hooks
    // (Awake, its first frame) first run when it is handed out.
    world().beginConstruction();
    bh::Object* o = makeObject();
    if (o) o->setActive(false);
    world().endConstruction(o);
    if (!o) {
        bh::Log::error("level data: pool " + world().pathOf(object()) +
                       ": ItemToPool names no template that can be made");
        return;
    }
    ++created_;
    Free_Pool.push_back(o);
}

void ProductPooling_base::MakeAhead(int count) {
    if (count <= 0) return;
    Free_Pool.reserve(static_cast<size_t>(count));
    while (created_ < count) {
        const int before = created_;
        GenerateNewItem();
        if (created_ == before) return;  // no template: logged once, nothing more to try
    }
}

BH_REGISTER_COMPONENT(ProductPooling_base) {
    type.field("ItemToPool", &ProductPooling_base::ItemToPool);
    type.field("PoolParent", &ProductPooling_base::PoolParent);
    type.field("unParent", &ProductPooling_base::unParent);
}
