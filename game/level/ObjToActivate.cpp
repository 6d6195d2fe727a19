#include "game/level/ObjToActivate.h"

#include "engine/data/Register.h"
#include "engine/platform/Log.h"
#include "game/level/GatherAble_Obj.h"

void ObjToActivate::OnAnyItemUnlock(bool unlockStatus) {
    bh::Log::debug("OnAnyItemUnlock, gameobj" + object().name + ", " +
                   (unlockStatus ? "True" : "False"));
    object().setActive(Isprimiry || unlockStatus);
}

BH_REGISTER_COMPONENT(ObjToActivate) {
    type.field("Isprimiry", &ObjToActivate::Isprimiry);
    type.field("ActivateObj", &ObjToActivate::ActivateObj);
}
BH_REGISTER_COMPONENT(GatherAble_Obj) {
    type.field("InitalScale", &GatherAble_Obj::InitalScale);
}
BH_REGISTER_COMPONENT(GatherAble_ActualObjs) {}
BH_REGISTER_COMPONENT(Level_Type_01) {}
