/*
 * Registers the camera target under its field name.
 */
#include "game/core/ChangeCamTarget.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(ChangeCamTarget) {
    type.field("PlayerCamTarget", &ChangeCamTarget::PlayerCamTarget);
}
