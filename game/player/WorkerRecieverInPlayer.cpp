/*
 * Sends an escort follower that enters the trigger to the position selected by currWorker.
 */
#include "game/player/WorkerRecieverInPlayer.h"

#include "engine/data/Register.h"
#include "engine/physics/Collider.h"
#include "game/player/EscortFollower.h"

void WorkerRecieverInPlayer::OnTriggerEnter(bh::Collider& other) {
    EscortFollower* f = nullptr;
    // The collider may sit on a child, so the search climbs to the nearest ancestor with a
    // follower.
    for (const bh::Object* o = &other.object(); o && !f; o = o->parent())
        f = EscortFollower::of(*o);
    // With 3 positions, currWorker 0 to 2 passes.
    if (!f || currWorker < 0 || currWorker >= static_cast<int>(wokerPositions.size())) return;
    if (bh::Object* pos = wokerPositions[static_cast<size_t>(currWorker)].get())
        f->FollowSlot(*pos);
}

BH_REGISTER_COMPONENT(WorkerRecieverInPlayer) {
    type.field("wokerPositions", &WorkerRecieverInPlayer::wokerPositions);
    type.field("currWorker", &WorkerRecieverInPlayer::currWorker);
}
