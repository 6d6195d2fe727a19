/*
 * Switches its own object on or off by the unlock status handed in; a primary object stays active
 * even when that status is false.
 */
#include "game/level/ObjToActivate.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"

void ObjToActivate::OnAnyItemUnlock(bool unlockStatus) {
    bh::Log::debug("OnAnyItemUnlock, gameobj" + object().name + ", " +
                   (unlockStatus ? "True" : "False"));
    object().setActive(Isprimiry || unlockStatus);
}

BH_REGISTER_COMPONENT(ObjToActivate) {
    type.field("Isprimiry", &ObjToActivate::Isprimiry);
    type.field("ActivateObj", &ObjToActivate::ActivateObj);
}
