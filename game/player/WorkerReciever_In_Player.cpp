/*
 * Turns products made on a pad into workers that follow the player, one per call, with
 * curently_Worrker_In_Player serving both as the length of the line and as the index of the next
 * follow place.
 */
#include "game/player/WorkerReciever_In_Player.h"

#include <string>

#include "engine/data/Instantiate.h"
#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/player/EscortFollower.h"
#include "game/production/ProductionArea_Workers.h"

void WorkerReciever_In_Player::Add_Worker_In_Player(ProductionArea_Workers& area) {
    int n = curently_Worrker_In_Player;
    // Only workers the pad has made, into follow places that exist.
    if (IsCapacityAtMax() || n >= area.CurrentActive_Products ||
        n >= static_cast<int>(workers_In_Player.size()) ||
        n >= static_cast<int>(area.Product.size()))
        return;
    bh::Object* follow = workers_In_Player[static_cast<size_t>(n)].get();
    // The worker appears where the pad's last product stands. With 3 made and 2 following, n is 2,
    // so slot 2 is both the start place and the slot hidden below.
    bh::Object* from = area.slot(area.CurrentActive_Products - 1);
    if (!follow || !from) return;
    // Climbing to the topmost ancestor keeps the worker out of the pad's own branch of the scene,
    // unless the pad is itself the root.
    bh::Object* root = &area.object();
    while (root->parent()) root = root->parent();
    bh::Object* worker =
        bh::instantiate(area.ProductPrefeb, root, from->position(), from->rotation());
    if (!worker) return;
    if (bh::Object* s = area.slot(n)) s->setActive(false);
    if (EscortFollower* f = EscortFollower::of(*worker))
        f->FollowSlot(*follow);
    else
        worker->setPosition(follow->position());
    workers_.push_back(worker);
    if (bh::Log::level() <= bh::LogLevel::Debug)
        bh::Log::debug("curently_Worrker_In_Player=" + std::to_string(n));
    // The count rises last, so every early return above leaves line and pad unchanged.
    ++curently_Worrker_In_Player;
}

BH_REGISTER_COMPONENT(WorkerReciever_In_Player) {
    using W = WorkerReciever_In_Player;
    type.field("workers_In_Player", &W::workers_In_Player);
    type.field("curently_Worrker_In_Player", &W::curently_Worrker_In_Player);
    type.field("Max_Recieving_Capacity", &W::Max_Recieving_Capacity);
    type.field("CurrentRecievingCapacity", &W::CurrentRecievingCapacity);
}
