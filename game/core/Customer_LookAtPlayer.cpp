/*
 * Turns the object toward the player on each update; without a reference manager or a player it
 * keeps its heading.
 */
#include "game/core/Customer_LookAtPlayer.h"

#include "engine/core/Object.h"
#include "engine/data/Register.h"
#include "game/core/ReferenceManager.h"
#include "game/player/ProductReciever_Base.h"

void Customer_LookAtPlayer::Update() {
    ReferenceManager* refs = ReferenceManager::Instance();
    ProductReciever_Base* player = refs ? refs->item_Reciever.get() : nullptr;
    if (!player) return;
    bh::Vec3 here = object().position();
    bh::Vec3 d = player->object().position() - here;
    // Closer than 0.01 units on the ground plane there is no usable direction.
    if (d.x * d.x + d.z * d.z < 1e-4f) return;
    object().lookAt(here + bh::Vec3{d.x, 0, d.z});
}

BH_REGISTER_COMPONENT(Customer_LookAtPlayer) {}
