/*
 * Overrides how the base pool makes an object: the parent is chosen the same way, but the
 * placement follows the pool object.
 */
#include "game/core/ProductPooling_Coins.h"

#include "engine/core/World.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"

bh::Object* ProductPooling_Coins::makeObject() {
    bh::Object* parent = PoolParent.get() ? PoolParent.get() : &object();
    bh::Object* o = bh::instantiate(ItemToPool, parent);
    if (!o) return nullptr;
    // GetNextItem without a spawn object sets no position, so a new stack appears here.
    o->setPosition(object().position() + bh::Vec3::up());
    o->setRotation(object().rotation());
    return o;
}

BH_REGISTER_COMPONENT_BASE(ProductPooling_Coins, ProductPooling_base) {}
