/*
 * Registers the component with its one field, the stored scale.
 */
#include "game/level/GatherAble_Obj.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(GatherAble_Obj) {
    type.field("InitalScale", &GatherAble_Obj::InitalScale);
}
