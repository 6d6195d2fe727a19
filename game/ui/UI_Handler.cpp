#include "game/ui/UI_Handler.h"

#include "engine/data/Register.h"

BH_REGISTER_COMPONENT(UI_Handler) {
    type.field("GamePlay", &UI_Handler::GamePlay);
    type.field("_GameplayCurrency", &UI_Handler::_GameplayCurrency);
    type.field("uI_Panel_Tutorial", &UI_Handler::uI_Panel_Tutorial);
    type.field("Cash_prefeb", &UI_Handler::Cash_prefeb);
}
